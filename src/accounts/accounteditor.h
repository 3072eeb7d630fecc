#pragma once

#include <QDialog>
#include <QString>

#include "ledger/accounts.h"

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QStandardItemModel;

namespace platform {
class GridView;
class Prompts;
}  // namespace platform

namespace accounts {

// Writes the accounts as accounts.dat and makes them the book's; what failed, in the user's
// words.
using SaveAccounts = std::function<std::optional<QString>(const ledger::AccountBook&)>;

// 口座設定: the book's accounts as a table, one row each, in the order they are shown. Every
// cell is reached and changed by keys: Enter or typing edits (a list for the columns with
// choices), Ctrl+N adds an account, Ctrl+Up and Ctrl+Down move one, 状態 closes one. A rename
// is the account's alone: entries name their account by a number that does not change.
class AccountEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kGrid = "accountgrid";
    static constexpr const char* kNote = "accountnote";
    static constexpr const char* kAddButton = "accountadd";
    static constexpr const char* kUpButton = "accountup";
    static constexpr const char* kDownButton = "accountdown";
    static constexpr const char* kSaveButton = "accountsave";
    static constexpr const char* kCancelButton = "accountcancel";

    explicit AccountEditor(platform::Prompts& prompts, QWidget* parent = nullptr);

    // Shows the accounts until the user closes the window; 保存して閉じる writes them through
    // `save` (a failure keeps the window open with its edits). True when they were saved.
    bool Edit(const ledger::AccountBook& accounts, SaveAccounts save);

    // Called by the cell editor when an edit is finished; false refuses the text.
    bool AcceptCell(int row, int column, const QString& text);
    // The choices of a cell's list; empty for a typed cell.
    QStringList Choices(int row, int column) const;

protected:
    void reject() override;

private:
    void Fill(int currentRow, int currentColumn);
    void AddAccount();
    void MoveCurrent(int step);
    void SaveAndClose();
    void CloseByEscape();
    int IdOfRow(int row) const;

    platform::Prompts& prompts_;
    platform::GridView* grid_;
    QStandardItemModel* model_;
    QLabel* note_;
    QPushButton* addButton_;
    QPushButton* upButton_;
    QPushButton* downButton_;
    QPushButton* saveButton_;
    QPushButton* cancelButton_;

    ledger::AccountBook accounts_;
    SaveAccounts save_;
    bool edited_ = false;
    bool closing_ = false;
    bool saved_ = false;
};

}  // namespace accounts
