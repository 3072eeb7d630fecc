#pragma once

#include <QDialog>

#include "accounts/cardpayment.h"
#include "reports/cardbills.h"

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace platform {
class Prompts;
}

namespace accounts {

// カードの請求: the card bills due by today that the book has not recorded, as 定期入力の確認
// offers due entries. Each row can have its amount changed (F2) or be checked off (Space);
// 記帳する (Enter) books the checked ones as transfers from their paying account and records
// the unchecked as skipped; 今はしない (Escape) decides nothing.
class CardBillsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kTable = "billgrid";
    static constexpr const char* kBookButton = "billbook";
    static constexpr const char* kLaterButton = "billlater";
    static constexpr const char* kNote = "billnote";

    CardBillsDialog(platform::Prompts& prompts, QWidget* parent = nullptr);

    // The decisions taken; nullopt for 今はしない.
    std::optional<std::vector<BillDecision>> Ask(
        const ledger::AccountBook& accounts,
        const std::vector<std::pair<int, reports::CardBillDue>>& bills);

private:
    void Book();

    platform::Prompts& prompts_;
    QTableWidget* table_;
    QLabel* note_;
    QPushButton* bookButton_;
    QPushButton* laterButton_;
    std::vector<BillDecision> bills_;
    std::optional<std::vector<BillDecision>> decided_;
};

}  // namespace accounts
