/*
 * Shows a year's income and expense as a grid, with one row per category and columns for the
 * twelve accounting months followed by the totals, and hands back the place of a cell's first
 * entry. Run keeps a copy of the book reading, shows the accounting year that holds the page date,
 * and runs the dialog until it closes, returning chosen_. ShowYear tallies a year, builds table_
 * and adds the account balances kept in balances_, then FillTable writes table_ into the grid. The
 * year buttons and keys call ShowYear with table_.year plus or minus one. OpenCell, ExportCsv and
 * PrintTable all read table_ as it was last built.
 */
#include "yeartable/yeartablewindow.h"
#include "platform/dialogkeys.h"
#include "platform/objectnames.h"

#include "ledger/fileerror.h"
#include "ledger/numberformat.h"
#include "output/printwindow.h"
#include "output/savecsvfile.h"
#include "platform/errortext.h"
#include "platform/fonts.h"
#include "platform/prompts.h"
#include "platform/textcodec.h"
#include "reports/monthtally.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace yeartable {
namespace {

// Fifteen columns on a 1024-pixel screen: a month takes "999,999", a total "9,999,999".
constexpr int kCaptionWidth = 104;
// The twelve month columns come first, then the totals; the constructor's loop gives each column
// below 12 the month width.
constexpr int kMonthWidth = 58;
constexpr int kTotalWidth = 76;

// Every grid cell and printed figure goes through this one signed "#,0" format.
QString Money(ledger::Amount value) {
    return QString::fromStdString(ledger::FormatSigned(value, "#,0", ""));
}

// These rows get bold text on a tinted background in FillTable.
bool IsSumRow(reports::YearRow::Kind kind) {
    return kind == reports::YearRow::Kind::ExpenseTotal ||
           kind == reports::YearRow::Kind::IncomeTotal || kind == reports::YearRow::Kind::Balance;
}

// The table's keys: Left and Right belong to the year, Tab to the columns. The table keeps
// Up, Down, Home and End.
class YearGrid : public QTableWidget {
public:
    YearGrid(QWidget* parent, std::function<void(int)> stepYear, std::function<void()> open)
        : QTableWidget(parent), stepYear_(std::move(stepYear)), open_(std::move(open)) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Ctrl or Alt turns the key into 0, so such combinations fall through to the table's own
        // handling. Shift still counts as plain, which Backtab needs.
        const bool plain = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
        const int column = currentColumn();
        switch (plain ? event->key() : 0) {
            case Qt::Key_Left:
            case Qt::Key_PageUp:
                stepYear_(-1);
                return;
            case Qt::Key_Right:
            case Qt::Key_PageDown:
                stepYear_(+1);
                return;
            case Qt::Key_Tab:
                // With no current cell, row -1 becomes 0; at the last column Tab stays put rather
                // than wrapping.
                setCurrentCell(std::max(currentRow(), 0), std::min(column + 1, columnCount() - 1));
                return;
            case Qt::Key_Backtab:
                // With no current column, -1 - 1 is held at 0, and Shift+Tab stops at the first
                // column.
                setCurrentCell(std::max(currentRow(), 0), std::max(column - 1, 0));
                return;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Opens the current cell as a double click would.
                open_();
                return;
            default:
                QTableWidget::keyPressEvent(event);
        }
    }
    // Tab stays in the table (the buttons have their own keys).
    bool focusNextPrevChild(bool) override { return false; }

private:
    std::function<void(int)> stepYear_;
    std::function<void()> open_;
};

}  // namespace

YearTableWindow::YearTableWindow(platform::Prompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
    setWindowTitle(QStringLiteral("年間収支表"));
    setFont(platform::UiFont(12));
    title_ = new QLabel(this);
    title_->setFont(platform::UiFont(15, true));
    previous_ = new QPushButton(QStringLiteral("◀ 前年"), this);
    next_ = new QPushButton(QStringLiteral("翌年 ▶"), this);
    // The grid calls back into the window: a year step adds to the year shown, and Enter opens the
    // current cell.
    grid_ = new YearGrid(
        this, [this](int years) { ShowYear(table_.year + years); },
        [this] { OpenCell(grid_->currentRow(), grid_->currentColumn()); });
    grid_->setColumnCount(reports::kYearTableColumns);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // YearGrid handles Tab itself, so the view's own Tab moves are turned off.
    grid_->setTabKeyNavigation(false);
    grid_->setWordWrap(false);
    grid_->verticalHeader()->setDefaultSectionSize(22);
    // The row captions live in the vertical header, so its width is that of the caption column.
    grid_->verticalHeader()->setFixedWidth(kCaptionWidth);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int c = 0; c < reports::kYearTableColumns; ++c)
        grid_->setColumnWidth(c, c < 12 ? kMonthWidth : kTotalWidth);
    csvButton_ = new QPushButton(QStringLiteral("CSV書き出し"), this);
    printButton_ = new QPushButton(QStringLiteral("印刷"), this);
    closeButton_ = new QPushButton(QStringLiteral("閉じる"), this);
    for (QPushButton* b : {previous_, next_, csvButton_, printButton_, closeButton_}) {
        // Without autoDefault no button becomes the default, so Return reaches the grid and opens
        // a cell instead of pressing a button.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);  // the keyboard stays on the table
    }

    auto* top = new QHBoxLayout;
    top->addWidget(previous_);
    top->addWidget(title_, 1, Qt::AlignCenter);
    top->addWidget(next_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(csvButton_);
    bottom->addWidget(printButton_);
    bottom->addStretch(1);
    bottom->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    layout->addLayout(bottom);
    // 104 + 12 * 58 + 2 * 76 + 20 = 972 pixels of table, so the window is 992 wide.
    const int tableWidth = kCaptionWidth + 12 * kMonthWidth + 2 * kTotalWidth + 20;
    resize(tableWidth + 20, 600);

    platform::NameControls({
        {title_, "yearTitle"},
        {grid_, "yeargrid"},
        {previous_, "previousYear"},
        {next_, "nextYear"},
        {csvButton_, "exportCsv"},
        {printButton_, "printTable"},
        {closeButton_, "closeButton"},
    });
    connect(previous_, &QPushButton::clicked, this, [this] { ShowYear(table_.year - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { ShowYear(table_.year + 1); });
    connect(csvButton_, &QPushButton::clicked, this, &YearTableWindow::ExportCsv);
    connect(printButton_, &QPushButton::clicked, this, &YearTableWindow::PrintTable);
    // Closing rejects, so Run returns chosen_ still empty.
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, &YearTableWindow::OpenCell);
    // Ctrl+E and Ctrl+P for the two commands, as their buttons take no focus.
    platform::DialogKeys::On(*this).Escape([this] { reject(); });
    auto* exportKey = new QAction(this);
    exportKey->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(exportKey, &QAction::triggered, this, &YearTableWindow::ExportCsv);
    auto* printKey = new QAction(this);
    printKey->setShortcut(QKeySequence::Print);
    connect(printKey, &QAction::triggered, this, &YearTableWindow::PrintTable);
    // The actions take their shortcuts only once added to a widget; added to the dialog, they work
    // wherever the focus is inside it.
    addActions({exportKey, printKey});
    csvButton_->setToolTip(QStringLiteral("CSV書き出し (Ctrl+E)"));
    printButton_->setToolTip(QStringLiteral("印刷 (Ctrl+P)"));
}

std::optional<reports::EntryPlace> YearTableWindow::Run(book::Reading book,
                                                        const ledger::Date& pageDate,
                                                        const ledger::Date& today) {
    book_.emplace(std::move(book));
    today_ = today;
    // Cleared so that a choice from an earlier opening is not returned again.
    chosen_.reset();
    const ledger::AccountingMonth month = ledger::AccountingMonthOf(pageDate, book_->closing);
    ShowYear(month.label.year);
    // Starts on the page's accounting month: month 3 selects column 2. The clamp keeps the column
    // among the twelve months.
    grid_->setCurrentCell(0, std::clamp(month.label.month - 1, 0, 11));
    grid_->setFocus();
    // Centred on the main window, and whole on the screen.
    if (QWidget* p = parentWidget()) {
        QRect placed(QPoint(), size());
        placed.moveCenter(p->geometry().center());
        if (QScreen* screen = p->screen()) {
            const QRect room = screen->availableGeometry();
            // The max keeps clamp's upper bound at or above its lower one when the window is wider
            // or taller than the screen; the window then sits at the left or top edge.
            placed.moveLeft(std::clamp(placed.left(), room.left(),
                                       std::max(room.left(), room.right() - placed.width())));
            placed.moveTop(std::clamp(placed.top(), room.top(),
                                      std::max(room.top(), room.bottom() - placed.height())));
        }
        move(placed.topLeft());
    }
    prompts_.RunDialog(*this);
    return chosen_;
}

void YearTableWindow::ShowYear(int year) {
    // Years outside 1 to 9999 are ignored, so stepping past either end leaves the year shown as it
    // is.
    if (year < 1 || year > 9999)
        return;
    try {
        // The tally lives only for this call; the grid is built from table_.
        const reports::MonthTally tally =
            reports::TallyYear(book_->store, book_->categories, book_->closing, year);
        table_ = reports::BuildYearTable(tally, book_->categories, book_->closing, today_,
                                         book_->store.FirstEntryDate());
        reports::AddAccountBalances(table_, book_->store, book_->categories, book_->accounts,
                                    balances_);
    } catch (const ledger::FileError& e) {
        // The year shown stays; the user learns which file could not be read.
        prompts_.Error(this,
                       platform::FileErrorText(QStringLiteral("データを読み込めません。"), e));
        return;
    }
    FillTable();
}

void YearTableWindow::FillTable() {
    // The current cell is read before the refill so the cursor keeps its place across years; the
    // row is held within the new row count.
    const int row = grid_->currentRow();
    const int column = grid_->currentColumn();
    title_->setText(QStringLiteral("%1年 年間収支表").arg(table_.year));
    QStringList captions;
    for (const std::string& caption : table_.ColumnCaptions())
        captions << platform::FromCp932(caption);
    grid_->setHorizontalHeaderLabels(captions);
    // The row count is set from the table before any item is placed.
    grid_->setRowCount(static_cast<int>(table_.rows.size()));
    QStringList rowCaptions;
    QFont bold = grid_->font();
    bold.setBold(true);
    for (int r = 0; r < grid_->rowCount(); ++r) {
        const reports::YearRow& yearRow = table_.rows[static_cast<size_t>(r)];
        rowCaptions << platform::FromCp932(yearRow.caption);
        for (int c = 0; c < reports::kYearTableColumns; ++c) {
            // The table takes ownership of each item and deletes the one it replaces.
            auto* item = new QTableWidgetItem(Money(table_.Cell(r, c)));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (IsSumRow(yearRow.kind)) {
                item->setFont(bold);
                item->setBackground(QColor(232, 238, 246));
            } else if (yearRow.kind == reports::YearRow::Kind::AccountBalance) {
                // A balance, not a sum of entries: set apart from the rows above.
                item->setBackground(QColor(240, 240, 240));
            }
            // Negative amounts show in red on every kind of row.
            if (table_.Cell(r, c).IsNegative())
                item->setForeground(QColor(200, 30, 30));
            grid_->setItem(r, c, item);
        }
    }
    grid_->setVerticalHeaderLabels(rowCaptions);
    if (row >= 0 && column >= 0)
        grid_->setCurrentCell(std::min(row, grid_->rowCount() - 1), column);
}

void YearTableWindow::OpenCell(int row, int column) {
    // Only rows inside the table are looked up; Enter with no current cell gives -1 and does
    // nothing.
    if (row < 0 || column < 0 || row >= static_cast<int>(table_.rows.size()))
        return;
    std::optional<reports::EntryPlace> place;
    try {
        place = reports::FirstEntryOf(book_->store, book_->categories, book_->closing, table_, row,
                                      column);
    } catch (const ledger::FileError& e) {
        prompts_.Error(this,
                       platform::FileErrorText(QStringLiteral("データを読み込めません。"), e));
        return;
    }
    // With no entry in the cell, the user is told so and the window stays open.
    if (!place) {
        prompts_.Message(this, QStringLiteral("年間収支表"),
                         QStringLiteral("この欄の入力はありません。"),
                         platform::Prompts::Icon::Information, platform::Prompts::Buttons::Ok);
        return;
    }
    // Accepting closes the dialog, and Run hands chosen_ to its caller.
    chosen_ = place;
    accept();
}

void YearTableWindow::ExportCsv() {
    // The file name carries the year, so 2024 suggests 2024年間収支表.csv.
    output::SaveCsvFile(*this, prompts_, QStringLiteral("%1年間収支表.csv").arg(table_.year),
                        reports::YearTableCsv(table_));
}

void YearTableWindow::PrintTable() {
    output::PrintSheet sheet;
    sheet.title = QStringLiteral("%1年 年間収支表").arg(table_.year);
    // The first column heads the row captions, then come the table's own column captions.
    std::vector<QString> header{QStringLiteral("費目")};
    for (const std::string& caption : table_.ColumnCaptions())
        header.push_back(platform::FromCp932(caption));
    sheet.cells.push_back(std::move(header));
    for (int r = 0; r < static_cast<int>(table_.rows.size()); ++r) {
        std::vector<QString> cells{
            platform::FromCp932(table_.rows[static_cast<size_t>(r)].caption)};
        for (int c = 0; c < reports::kYearTableColumns; ++c)
            cells.push_back(Money(table_.Cell(r, c)));
        sheet.cells.push_back(std::move(cells));
    }
    // One landscape A4 page: 1,026 pixels at 96 dpi are 271 mm of the 282 between the margins.
    sheet.columnWidths = {110};
    // Month columns print at 64 and totals at 74, after the 110 of the caption column.
    for (int c = 0; c < reports::kYearTableColumns; ++c)
        sheet.columnWidths.push_back(c < 12 ? 64 : 74);
    // Every column is right-aligned except the first, which holds the captions.
    sheet.rightAligned.assign(sheet.columnWidths.size(), true);
    sheet.rightAligned[0] = false;
    sheet.rowHeight = 20;
    sheet.landscape = true;
    // The lambda builds a print window parented to this dialog, and Run receives the sheet built
    // above.
    platform::ChildOnFirstUse<output::PrintWindow>(*this, "printform", [this] {
        return new output::PrintWindow(prompts_, this);
    }).Run(sheet);
}

}  // namespace yeartable
