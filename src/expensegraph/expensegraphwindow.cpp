/*
 * Shows one accounting month's expense totals by category as a table and a pie, with the month's
 * income, expense, balance and budgets. The constructor builds every control at a fixed position
 * and binds the keys, but no data appears until Run. Run stores the book, icons, colours and save
 * callback, then calls ShowMonthOf. ShowMonthOf rebuilds summary_ and hands it to
 * FillSummaryTable, which fills every control and ends with DrawPie. SetMonthBudget saves an
 * edited copy of the budgets through save_ and refills the table. FillSummaryTable and
 * SetMonthBudget both map table row r to summary_.entries[n-1-r], so each row names the same
 * category in both.
 */
#include "expensegraph/expensegraphwindow.h"
#include "platform/dialogkeys.h"
#include "platform/objectnames.h"

#include "expensegraph/monthbudgetdialog.h"
#include "expensegraph/piechart.h"
#include "ledger/fileerror.h"
#include "ledger/numberformat.h"
#include "platform/errortext.h"
#include "platform/fonts.h"
#include "platform/prompts.h"
#include "platform/textcodec.h"
#include "reports/expensesummary.h"
#include "reports/monthbudget.h"
#include "skin/buttonface.h"
#include "skin/dialogchrome.h"
#include "skin/skin.h"

#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>

#include <cmath>
#include <map>

namespace expensegraph {
namespace {

// Wider and taller than the window was before budgets: two more columns, and the budget
// totals under the table.
constexpr QSize kSize(690, 313);
// Added to the y of the month buttons (236 becomes 260), their captions and the two text buttons.
// This leaves room for budgetTotals_ at y 236, just under the table, which ends at 48 + 185 = 233.
constexpr int kBelowTable = 24;  // what the controls under the table moved down
// Used both for the pie label's geometry and as the logical size of the pixmap DrawPie paints.
constexpr QSize kPieSize(201, 105);

// The pattern sets the decimals: "#,0" for the table cells and "#,0.##" for the month totals.
QString Money(ledger::Amount value, const char* pattern) {
    // Below zero as everywhere else: "▲ ¥23,870".
    return QString::fromStdString(ledger::FormatSigned(value, pattern, "\xC2\xA5"));
}

// The numbers are not padded, so month 4 shows as 4月, not 04月.
QString DateText(const ledger::Date& d) {
    return QStringLiteral("%1年%2月%3日").arg(d.year).arg(d.month).arg(d.day);
}

// The share of `part` in `whole` in per cent, as an amount (four decimals).
ledger::Amount Percent(ledger::Amount part, ledger::Amount whole) {
    // Both raws share one scale, so their ratio is the plain fraction. For example, 23,870 of
    // 95,480 gives 0.25. The caller must keep `whole` above zero; FillSummaryTable only calls this
    // when the month's total expense is positive.
    const long double share = static_cast<long double>(part.raw()) / whole.raw();
    // Times 100 makes the fraction a per cent, and times kScale makes it an Amount's raw value, so
    // 0.25 becomes 25 and shows as "25.0" with FormatNumber's "0.0". llround rounds to the nearest
    // raw unit.
    return ledger::Amount::FromRaw(std::llround(share * 100 * ledger::Amount::kScale));
}

// Every label made here is bold at size 12 and centred vertically; callers pass only the
// horizontal alignment. budgetTotals_ replaces the font with a regular one afterwards.
QLabel* MakeLabel(QWidget* parent, const QRect& geometry, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setFont(platform::UiFont(12, true));
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

// The caption starts 6 px left of the button and is 40 px wide, so its centre (x - 6 + 20) lines
// up with the 28 px button's centre (x + 14). Only the button is returned. The caption belongs to
// `parent` and is never named or changed again. The button takes no focus, so the arrow keys stay
// with the window.
QToolButton* MonthButton(QWidget* parent, Qt::ArrowType arrow, int x, const QString& caption) {
    auto* button = new QToolButton(parent);
    button->setGeometry(x, 236 + kBelowTable, 28, 28);
    button->setAutoRaise(true);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    auto* label = new QLabel(caption, parent);
    label->setGeometry(x - 6, 264 + kBelowTable, 40, 14);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(platform::UiFont(10));
    return button;
}

}  // namespace

ExpenseGraphWindow::ExpenseGraphWindow(const skin::SkinImages& skin, platform::Prompts& prompts,
                                       QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), prompts_(prompts) {
    // DressDialog sizes the window to kSize and returns its title label, which is moved and given
    // a bold font here.
    const skin::DialogChrome chrome =
        skin::DressDialog(*this, skin, kSize, QStringLiteral("1ヶ月の支出グラフ"));
    title_ = chrome.title;
    title_->setGeometry(24, 9, 653, 27);
    title_->setFont(platform::UiFont(12, true));

    pie_ = new QLabel(this);
    pie_->setGeometry(QRect(QPoint(32, 64), kPieSize));

    // Five columns and no rows; FillSummaryTable sets the row count for each month.
    table_ = new QTableWidget(0, 5, this);
    table_->setGeometry(272, 48, 389, 185);
    table_->setHorizontalHeaderLabels({QStringLiteral("費目"), QStringLiteral("構成比(%)"),
                                       QStringLiteral("金額"), QStringLiteral("予算"),
                                       QStringLiteral("残り")});
    // The 費目 column takes a five-character name with its icon (水道光熱費, 趣味・娯楽);
    // a longer one of the user's shows whole on hover.
    constexpr int kWidths[] = {106, 56, 70, 70, 70};
    // The widths add up to 372 px, leaving 17 px of the table's 389.
    for (int c = 0; c < 5; ++c)
        table_->setColumnWidth(c, kWidths[c]);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(21);
    table_->horizontalHeader()->setFixedHeight(21);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background: rgb(192, 192, 192); border: none;"
        " border-right: 1px solid rgb(160, 160, 160); border-bottom: 1px solid rgb(160, 160, "
        "160); padding-left: 2px; }"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);  // no cell is ever selected
    // Without focus, the table does not consume the arrow and page keys that DialogKeys binds on
    // the window.
    table_->setFocusPolicy(Qt::NoFocus);
    table_->setIconSize(QSize(18, 16));
    table_->setShowGrid(true);
    table_->setWordWrap(false);
    // A right click on a row sets that category's budget for the month shown.
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    // rowAt gives -1 below the last row, so a right click on empty space opens nothing.
    connect(table_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const int row = table_->rowAt(pos.y());
        if (row >= 0)
            SetMonthBudget(row);
    });
    // Placed right under the table in the space kBelowTable cleared. The regular font overrides
    // MakeLabel's bold.
    budgetTotals_ = MakeLabel(this, QRect(272, 236, 389, 18), Qt::AlignRight);
    budgetTotals_->setFont(platform::UiFont(12));

    // Each caption (left-aligned from x 32) overlaps its amount (right-aligned, ending at x 232),
    // so the two share one line.
    incomeCaption_ = MakeLabel(this, QRect(32, 206, 100, 16), Qt::AlignLeft);
    totalIncome_ = MakeLabel(this, QRect(72, 206, 160, 16), Qt::AlignRight);
    expenseCaption_ = MakeLabel(this, QRect(32, 222, 100, 16), Qt::AlignLeft);
    totalExpense_ = MakeLabel(this, QRect(72, 222, 160, 16), Qt::AlignRight);
    balanceCaption_ = MakeLabel(this, QRect(32, 241, 100, 16), Qt::AlignLeft);
    balance_ = MakeLabel(this, QRect(72, 241, 160, 16), Qt::AlignRight);
    auto* Shape1 = new QFrame(this);  // the rule above the balance
    Shape1->setGeometry(32, 238, 201, 1);
    Shape1->setStyleSheet(QStringLiteral("background: rgb(80, 80, 80);"));

    previousMonth_ = MonthButton(this, Qt::LeftArrow, 360, QStringLiteral("前月"));
    nextMonth_ = MonthButton(this, Qt::RightArrow, 392, QStringLiteral("翌月"));
    // The button and the B key both open the dialog on row 0, which holds the largest total. With
    // no rows, SetMonthBudget returns without asking.
    monthBudget_ = skin::MakeTextButton(this, QStringLiteral("この月の予算"),
                                        QRect(462, 240 + kBelowTable, 100, 25), false);
    monthBudget_->setFocusPolicy(Qt::NoFocus);
    monthBudget_->setToolTip(QStringLiteral("費目のこの月の予算を設定します (B)"));
    closeButton_ = skin::MakeTextButton(this, QStringLiteral("閉じる"),
                                        QRect(592, 240 + kBelowTable, 65, 25), true);
    // The keys are the window's (arrows step the month): no button takes them.
    closeButton_->setFocusPolicy(Qt::NoFocus);
    connect(previousMonth_, &QToolButton::clicked, this, &ExpenseGraphWindow::ShowPreviousMonth);
    connect(nextMonth_, &QToolButton::clicked, this, &ExpenseGraphWindow::ShowNextMonth);
    // Escape and Enter reach this slot through closeButton_->click(), so every way of closing goes
    // through accept.
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(monthBudget_, &QPushButton::clicked, this, [this] { SetMonthBudget(0); });

    // Gives each control the object name its header constant declares.
    platform::NameControls({
        {title_, kTitle},
        {pie_, kPie},
        {table_, kTable},
        {totalExpense_, kTotalExpense},
        {totalIncome_, kTotalIncome},
        {balance_, kBalance},
        {incomeCaption_, kIncomeCaption},
        {expenseCaption_, kExpenseCaption},
        {balanceCaption_, kBalanceCaption},
        {previousMonth_, kPreviousMonth},
        {nextMonth_, kNextMonth},
        {closeButton_, kCloseButton},
        {budgetTotals_, kBudgetTotals},
        {monthBudget_, kMonthBudget},
    });

    // Escape and Enter close, as the close button does; Left and PageUp show the previous
    // month, Right and PageDown the next; Up and Down scroll the table.
    auto scroll = [this](int rows) {
        // Moves by whole rows. QScrollBar clamps the value to its range, so scrolling past either
        // end stops there.
        QScrollBar* bar = table_->verticalScrollBar();
        bar->setValue(bar->value() + rows * bar->singleStep());
    };
    // Most keys click a button instead of calling its slot, so a key and a click take the same
    // path.
    platform::DialogKeys::On(*this)
        .Escape([this] { closeButton_->click(); })
        .Enter([this] { closeButton_->click(); })
        .Key(Qt::Key_Left, [this] { previousMonth_->click(); })
        .Key(Qt::Key_PageUp, [this] { previousMonth_->click(); })
        .Key(Qt::Key_Right, [this] { nextMonth_->click(); })
        .Key(Qt::Key_PageDown, [this] { nextMonth_->click(); })
        .Key(Qt::Key_B, [this] { SetMonthBudget(0); })
        .Key(Qt::Key_Up, [scroll] { scroll(-1); })
        .Key(Qt::Key_Down, [scroll] { scroll(1); });
}

// Must run before anything reads book_; ShowMonthOf and FillSummaryTable dereference it.
void ExpenseGraphWindow::Run(book::Reading book, skin::IconSet icons,
                             const skin::ChartColors& colors, const ledger::Date& pageDate,
                             SaveBudgets save) {
    // The book, icons, colours and save callback are stored first, because ShowMonthOf reads them
    // all.
    book_.emplace(std::move(book));
    icons_ = std::move(icons);
    colors_ = colors;
    save_ = std::move(save);
    ShowMonthOf(pageDate);
    // Centres the window on its parent after it is filled. For example, a parent centred at (500,
    // 400) and this 690×313 rect centred at (344, 156) move the window to (156, 244).
    if (QWidget* p = parentWidget())
        move(p->geometry().center() - rect().center());
    prompts_.RunDialog(*this);
}

void ExpenseGraphWindow::ShowMonthOf(const ledger::Date& date) {
    baseDate_ = date;
    try {
        // Sums the month files for the accounting month containing baseDate_, using the book's
        // categories and closing day.
        summary_ = reports::BuildExpenseSummary(book_->store, book_->categories, book_->closing,
                                                baseDate_);
    } catch (const ledger::FileError& e) {
        // The month shown stays as it was; the user learns which file could not be read.
        prompts_.Error(this,
                       platform::FileErrorText(QStringLiteral("データを読み込めません。"), e));
        return;
    }
    // Reached only when the summary was built, so the controls never show a partly read month.
    FillSummaryTable();
}

void ExpenseGraphWindow::ShowPreviousMonth() {
    // Steps the date by one month; ShowMonthOf then takes the accounting month that contains the
    // new date.
    ShowMonthOf(baseDate_.AddMonths(-1));
}

void ExpenseGraphWindow::ShowNextMonth() {
    ShowMonthOf(baseDate_.AddMonths(1));
}

// Fills every control from summary_ and book_ without reading any file. SetMonthBudget calls it
// again after a budget is saved.
void ExpenseGraphWindow::FillSummaryTable() {
    const reports::ExpenseSummary& summary = summary_;
    const ledger::Amount totalExpense = summary.TotalExpense();
    const auto& colors = colors_;
    // The month's budgets beside the totals shown (no file is read again).
    std::map<std::string, ledger::Amount> spent;
    // Maps each category name to its total; if a name appeared twice, emplace would keep the first
    // total.
    for (const reports::ExpenseEntry& entry : summary.entries)
        spent.emplace(entry.name, entry.total);
    // The lambda gives BudgetOfMonth each category's spending by list position, or zero for a
    // category with no entry this month.
    const reports::MonthBudget budgets =
        reports::BudgetOfMonth(book_->budgets, book_->categories, MonthKey(), [&](int k) {
            const auto found = spent.find(book_->categories.Name(k));
            return found == spent.end() ? ledger::Amount() : found->second;
        });
    // Row 1 holds the largest total: the ascending list is written from its end.
    const int n = static_cast<int>(summary.entries.size());
    table_->clearContents();
    table_->setRowCount(n);
    for (int r = 0; r < n; ++r) {
        // The list is ascending, so with n = 5, row 0 shows entry 4 (the largest) and row 4 shows
        // entry 0.
        const reports::ExpenseEntry& entry = summary.entries[static_cast<size_t>(n - 1 - r)];
        // Names are stored as CP932 and converted for display; the tooltip carries the whole name
        // when the column cuts it.
        auto* name = new QTableWidgetItem(platform::FromCp932(entry.name));
        name->setToolTip(name->text());
        // Row r takes colour r % 33, so row 33 repeats row 0's colour.
        name->setBackground(colors[static_cast<size_t>(r % 33)]);
        const int position = book_->categories.CategoryIndex(entry.name);
        // Only categories whose list position is below kBuiltIn get an icon. A name that is not
        // found (-1) gets none.
        if (position >= 0 && position < skin::IconSet::kBuiltIn)
            name->setIcon(icons_.Icon(position));
        table_->setItem(r, 0, name);
        auto* share = new QTableWidgetItem();
        auto* amount = new QTableWidgetItem();
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        share->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // When the month has no positive expense total, the share and amount cells stay blank.
        // This check also keeps Percent's divisor above zero.
        if (totalExpense > ledger::Amount()) {
            share->setText(QString::fromStdString(
                               ledger::FormatNumber(Percent(entry.total, totalExpense), "0.0")) +
                           QStringLiteral("%"));
            amount->setText(Money(entry.total, "#,0"));
        }
        table_->setItem(r, 1, share);
        table_->setItem(r, 2, amount);
        auto* planned = new QTableWidgetItem();
        auto* left = new QTableWidgetItem();
        planned->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        left->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Only a category with a budget for this month fills the 予算 and 残り cells; the others stay
        // blank.
        if (const reports::CategoryBudget* line = budgets.Find(entry.name); line && line->budget) {
            planned->setText(Money(*line->budget, "#,0"));
            const ledger::Amount remaining = *line->Remaining();
            left->setText(Money(remaining, "#,0"));
            if (remaining.IsNegative())
                left->setForeground(QColor(200, 30, 30));  // over the budget
        }
        table_->setItem(r, 3, planned);
        table_->setItem(r, 4, left);
    }
    table_->scrollToTop();  // every month starts at its largest total

    // The totals line shows only when some category has a budget for the month; otherwise it is
    // emptied.
    budgetTotals_->setText(budgets.any ? QStringLiteral("予算合計 %1　残り合計 %2")
                                             .arg(Money(budgets.totalBudget, "#,0"),
                                                  Money(budgets.totalRemaining, "#,0"))
                                       : QString());
    // Clears the style when the remaining total is not negative, so one month's red does not carry
    // over to the next.
    budgetTotals_->setStyleSheet(budgets.totalRemaining.IsNegative()
                                     ? QStringLiteral("color: rgb(200, 30, 30);")
                                     : QString());
    // The month totals keep up to two decimals, while the table cells show whole amounts.
    totalExpense_->setText(Money(totalExpense, "#,0.##"));
    totalIncome_->setText(Money(summary.income, "#,0.##"));
    balance_->setText(Money(summary.income - totalExpense, "#,0.##"));
    // The captions use the accounting month's label month, which can differ from baseDate_'s
    // calendar month.
    const int m = ledger::AccountingMonthOf(baseDate_, book_->closing).label.month;
    incomeCaption_->setText(QStringLiteral("%1月度総収入：").arg(m));
    expenseCaption_->setText(QStringLiteral("%1月度総支出：").arg(m));
    balanceCaption_->setText(QStringLiteral("%1月度収支：").arg(m));
    // The income and expense captions take colours 3 and 0 of the chart palette.
    incomeCaption_->setStyleSheet(QStringLiteral("color: %1;").arg(colors[3].name()));
    expenseCaption_->setStyleSheet(QStringLiteral("color: %1;").arg(colors[0].name()));
    // The title shows the summary's first and last day, which is the accounting month's span.
    title_->setText(QStringLiteral("1ヶ月の支出グラフ   ") + DateText(summary.first) +
                    QStringLiteral("～") + DateText(summary.last));
    // Drawn last, from the same summary_ the table was filled from.
    DrawPie();
}

// The month dialog reads this key as yyyymm: key / 100 is the year and key % 100 the month.
int ExpenseGraphWindow::MonthKey() const {
    return reports::MonthKey(ledger::AccountingMonthOf(baseDate_, book_->closing));
}

void ExpenseGraphWindow::SetMonthBudget(int row) {
    // Returns before Run has set book_, and for any row outside the table, including row 0 of an
    // empty table.
    if (!book_ || row < 0 || row >= table_->rowCount())
        return;
    const int n = static_cast<int>(summary_.entries.size());
    // Uses the same reversed mapping as FillSummaryTable, so `row` names the category shown on
    // that row.
    const std::string& category = summary_.entries[static_cast<size_t>(n - 1 - row)].name;
    // The dialog is built by the lambda, as a child of this window, under the name
    // "monthbudgetform". Ask returns nullopt when the user cancels.
    const std::optional<expensegraph::MonthBudgetChoice> choice =
        platform::ChildOnFirstUse<expensegraph::MonthBudgetDialog>(
            *this, "monthbudgetform",
            [this] { return new expensegraph::MonthBudgetDialog(prompts_, this); })
            .Ask(book_->budgets, book_->categories, MonthKey(), category);
    if (!choice)
        return;
    // Edits a copy, so if the save fails, book_ and the table keep the stored budgets.
    ledger::BudgetBook budgets = book_->budgets;
    budgets.SetMonth(MonthKey(), choice->category, choice->amount);
    // save_ returns the message to show when it fails, and nullopt when it succeeds.
    if (std::optional<QString> failure = save_(budgets)) {
        prompts_.Error(this, *failure);
        return;
    }
    // Only after a successful save does the window take the new budgets and redraw.
    book_->budgets = std::move(budgets);
    FillSummaryTable();
}

// Paints the pie from the month's totals into a pixmap and shows it on pie_. The totals go in
// summary_'s ascending order.
void ExpenseGraphWindow::DrawPie() {
    // Drawn at the screen's pixel density, so the pie is crisp at 200 %.
    const qreal ratio = devicePixelRatioF();
    // At a ratio of 2.0, the pixmap holds 402×210 device pixels. setDevicePixelRatio then lets the
    // painter work in the 201×105 logical units.
    QPixmap pixmap(kPieSize * ratio);
    pixmap.setDevicePixelRatio(ratio);
    QPainter p(&pixmap);
    std::vector<ledger::Amount> totals;
    for (const reports::ExpenseEntry& entry : summary_.entries)
        totals.push_back(entry.total);
    DrawExpensePie(p, kPieSize.width(), kPieSize.height(), totals, colors_, platform::UiFont(12));
    // Painting is ended before the pixmap is handed to the label.
    p.end();
    pie_->setPixmap(pixmap);
}

}  // namespace expensegraph
