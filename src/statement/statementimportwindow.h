#pragma once

// The toolkit's headers first: moc reads the standard headers the ledger's pull in only
// after them.
#include <QDialog>
#include <QString>

#include "book/book.h"
#include "ledger/accountbalances.h"
#include "statement/statementimport.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <set>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace platform {
class Prompts;
}

namespace statement {

// 明細取込: a bank's or card's CSV statement into the book. The file is chosen (the
// encoding, separator and header line detected, each can be changed), its columns mapped
// (remembered per header line in import.dat), every row previewed with its proposed 費目 or
// transfer and its 重複 marks, every cell editable, and 取り込む (Ctrl+Enter) appends the
// checked rows to their days after one question. In a book with a second account the
// statement is an account's, and a balance column is checked against the book. Escape closes.
class StatementImportWindow : public QDialog {
    Q_OBJECT
public:
    explicit StatementImportWindow(platform::Prompts& prompts, QWidget* parent = nullptr);

    // Adds an income category the import needs (雑収入) to the book; the failure in words.
    using AddCategory = std::function<std::optional<QString>(const std::string& name, bool income)>;

    // Shows the window until it is closed, asking for a file first. The caller saves the page
    // first; the window keeps what it reads of the book and remembers the mapping in
    // `importFile` (import.dat). What was imported, when anything was.
    std::optional<ImportResult> Run(book::Reading book, std::filesystem::path importFile,
                                    const ledger::Date& today, AddCategory addCategory);

    // Reads a statement file into the window (the file chooser's path).
    void OpenStatement(const QString& path);

private:
    void ChooseFile();
    void ReadAgain();       // after the encoding, separator or header changed
    void MappingChanged();  // after a column or a default changed
    void FillMappingControls();
    void BuildRows();
    void FillTable();
    // The counts, the lines skipped and where the balance column parts from the book.
    void ShowSummary();
    bool AccountsActive() const;
    void Import();  // 取り込む
    // The preview as the user left it: cells edited, rows unchecked. False (the user told)
    // when an edited cell is not valid.
    bool TakeEdits();

    QLineEdit* path_;       // statementpath
    QPushButton* choose_;   // chooseFile: 参照...
    QComboBox* encoding_;   // encoding
    QComboBox* separator_;  // separator
    QSpinBox* header_;      // headerLine: 見出しの行 (0: なし)
    QLabel* accountLabel_;
    QComboBox* account_;         // statementAccount: the account the statement is of
    QComboBox* balanceColumn_;   // balanceColumn
    QComboBox* dateColumn_;      // dateColumn
    QComboBox* textColumn_;      // descriptionColumn
    QComboBox* amountColumn_;    // amountColumn
    QComboBox* outColumn_;       // withdrawalColumn
    QComboBox* inColumn_;        // depositColumn
    QComboBox* categoryColumn_;  // categoryColumn
    QListWidget* memoColumns_;   // memoColumns
    QComboBox* sign_;            // amountSign
    QComboBox* expenseDefault_;  // expenseDefault
    QComboBox* incomeDefault_;   // incomeDefault
    QTableWidget* table_;        // previewgrid
    QLabel* summary_;            // previewsummary: counts and the unreadable lines
    QPushButton* importButton_;  // importButton: 取り込む
    QPushButton* closeButton_;   // closeButton: 閉じる

    platform::Prompts& prompts_;
    std::optional<book::Reading> book_;
    std::filesystem::path importFile_;  // import.dat of the book
    ledger::Date today_;
    ImportBook imports_;
    std::string bytes_;
    StatementTable statement_;
    ColumnMapping mapping_;
    Preview preview_;
    std::optional<CategoryHistory> history_;
    LearntChoices learnt_;
    AddCategory addCategory_;
    ledger::AccountBalances balances_;
    std::optional<BalanceGap> gap_;
    std::optional<ImportResult> result_;
    bool filling_ = false;
    bool headerByHand_ = false;  // 見出しの行 set by the user (remembered with the mapping)
};

}  // namespace statement
