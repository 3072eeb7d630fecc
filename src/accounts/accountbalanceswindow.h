#pragma once

#include <QDialog>
#include <QString>

#include "accounts/accounteditor.h"
#include "book/book.h"
#include "ledger/accountbalances.h"
#include "reports/yeartable.h"

#include <functional>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace platform {
class Prompts;
}

namespace accounts {

// Adds a category (CP932 name) to the book's list and hands back the list as it now stands;
// what failed, in the user's words.
using AddCategory = std::function<std::optional<QString>(const std::string& name, bool income,
                                                         ledger::CategoryList& categories)>;

// 口座残高: each account's balance at the page's date, what came in and went out in the
// page's accounting month, and 合計 (cash and bank less what the cards owe). Enter on an
// account opens its register; 残高確認 compares the real balance typed with the book's and
// books the difference on the page's day.
class AccountBalancesWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kTable = "balancegrid";
    static constexpr const char* kRealBalance = "realbalance";
    static constexpr const char* kReconcileButton = "reconcile";
    static constexpr const char* kNote = "balancenote";
    static constexpr const char* kCloseButton = "balanceclose";

    struct Result {
        // The entry the user asked to see (Enter on a register line).
        std::optional<reports::EntryPlace> place;
        // A difference was booked: the page's day has a new entry.
        bool booked = false;
    };

    AccountBalancesWindow(platform::Prompts& prompts, QWidget* parent = nullptr);

    // Shows the balances until the user closes the window or asks for an entry.
    Result Run(book::Reading book, ledger::AccountBalances& balances, const ledger::Date& pageDate,
               SaveAccounts saveAccounts, AddCategory addCategory);

    // The account of a table row; 0 for the 合計 row.
    int AccountOfRow(int row) const;

private:
    void Fill();
    void OpenRegister();
    void Reconcile();

    platform::Prompts& prompts_;
    QTableWidget* table_;
    QLineEdit* realBalance_;
    QPushButton* reconcileButton_;
    QLabel* note_;
    QPushButton* closeButton_;

    std::optional<book::Reading> book_;
    ledger::AccountBalances* balances_ = nullptr;
    ledger::Date pageDate_;
    SaveAccounts saveAccounts_;
    AddCategory addCategory_;
    Result result_;
};

// An account's register: its entries and transfers over a period with the running balance.
// PageUp and PageDown step the period; Enter on a line closes with its place.
class AccountRegisterDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kTable = "registergrid";
    static constexpr const char* kPeriod = "registerperiod";
    static constexpr const char* kTitle = "registertitle";
    static constexpr const char* kBills = "registerbills";

    AccountRegisterDialog(platform::Prompts& prompts, QWidget* parent = nullptr);

    std::optional<reports::EntryPlace> Run(const book::Reading& book,
                                           ledger::AccountBalances& balances, int account,
                                           const ledger::Date& around);

private:
    void Fill();
    void Step(int periods);

    platform::Prompts& prompts_;
    QLabel* title_;
    QLabel* bills_;  // a card's statements: each one's amount and whether it was paid
    QTableWidget* table_;
    QComboBox* period_;

    const book::Reading* book_ = nullptr;
    ledger::AccountBalances* balances_ = nullptr;
    int account_ = 0;
    ledger::Date last_;
    std::vector<reports::EntryPlace> places_;
    std::optional<reports::EntryPlace> chosen_;
};

}  // namespace accounts
