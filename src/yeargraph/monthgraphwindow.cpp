/*
 * Shows a frameless dialog that charts one series of a year as bars per accounting month, with the
 * budget as a stepped line across them. Run copies the book reading, tallies the year into tally_,
 * refills the series list, picks a scale from the largest bar or budget and draws, then runs the
 * dialog modally. The chosen series index, selectedSeries_, is shared by AutoScale, BudgetLine and
 * Draw, and it is kept across runs. The spin box's value is the scale Draw uses. Each drawing goes
 * through the BarChart graph_ into a pixmap shown by a label.
 */
#include "yeargraph/monthgraphwindow.h"

#include "platform/dialogkeys.h"
#include "platform/objectnames.h"
#include "reports/monthbudget.h"

#include "ledger/fileerror.h"
#include "platform/errortext.h"
#include "platform/fonts.h"
#include "platform/prompts.h"
#include "platform/textcodec.h"
#include "skin/builtinicons.h"
#include "skin/buttonface.h"
#include "skin/dialogchrome.h"
#include "skin/skin.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <limits>

namespace yeargraph {
namespace {

// The dialog's fixed size; the chart label sits at (24, 46), so its right edge at 24 + 641 = 665
// stays inside the 689 width.
constexpr QSize kSize(689, 393);
constexpr QSize kChartSize(641, 297);
// The list icons show the list's own background where they are magenta.
const QColor kMagenta(255, 0, 255);

}  // namespace

MonthGraphWindow::MonthGraphWindow(const skin::SkinImages& skin, platform::Prompts& prompts,
                                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), prompts_(prompts) {
    // Escape closes the window as the close buttons do, through accept.
    platform::DialogKeys::On(*this).Escape([this] { accept(); });
    const skin::DialogChrome chrome =
        skin::DressDialog(*this, skin, kSize, QStringLiteral("月別収入・支出グラフ"));
    title_ = chrome.title;
    title_->setGeometry(24, 10, 633, 17);
    title_->setFont(platform::UiFont(12, true));

    // The dialog has no frame, so this cross takes the place of a title bar's close button.
    closeCross_ = new QToolButton(this);
    closeCross_->setGeometry(660, 6, 16, 16);
    closeCross_->setAutoRaise(true);
    closeCross_->setText(QStringLiteral("×"));
    closeCross_->setFocusPolicy(Qt::NoFocus);
    closeCross_->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));

    chart_ = new QLabel(this);
    chart_->setGeometry(QRect(QPoint(24, 46), kChartSize));

    scale_ = new QSpinBox(this);
    scale_->setGeometry(24, 352, 73, 21);
    // No limits of its own: a scale of 0 or below is refused when it is drawn.
    scale_->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // Each arrow step moves the scale by 10,000.
    scale_->setSingleStep(10000);
    // Seven digits and the arrows in the 73 pixels the window gives the scale.
    scale_->setFont(platform::UiFont(11));
    auto* unit = new QLabel(QStringLiteral("Y"), this);
    unit->setGeometry(104, 356, 20, 16);

    series_ = new QComboBox(this);
    series_->setGeometry(160, 352, 113, 22);
    // Matches the 18 by 16 slices cut from the in/out image in TallyTheYear.
    series_->setIconSize(QSize(18, 16));

    drawButton_ =
        skin::MakeTextButton(this, QStringLiteral("グラフ描画"), QRect(280, 352, 97, 25), true);
    drawButton_->setStyleSheet(QStringLiteral("color: rgb(70, 70, 70);"));
    closeButton_ =
        skin::MakeTextButton(this, QStringLiteral("閉じる"), QRect(592, 352, 73, 25), true);

    platform::NameControls({
        {title_, kTitle},
        {chart_, kChart},
        {scale_, kScale},
        {series_, kSeries},
        {drawButton_, kDrawButton},
        {closeButton_, kCloseButton},
        {closeCross_, kCloseCross},
    });
    connect(drawButton_, &QPushButton::clicked, this, &MonthGraphWindow::DrawChart);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(closeCross_, &QToolButton::clicked, this, &QDialog::accept);
    // Changing the series rescales and redraws at once, while the draw button redraws with
    // whatever scale the user typed.
    connect(series_, &QComboBox::currentIndexChanged, this, &MonthGraphWindow::ChooseSeries);
}

void MonthGraphWindow::Run(book::Reading book, skin::IconSet icons, const skin::ChartColors& colors,
                           int year) {
    // Replaces any reading kept from an earlier run.
    book_.emplace(std::move(book));
    icons_ = std::move(icons);
    colors_ = colors;
    year_ = year;
    // Centres on the parent: a parent at x 100 and 1000 wide puts the window's left at 100 + (1000
    // - 689) / 2 = 255.
    if (QWidget* p = parentWidget()) {
        move(p->x() + (p->width() - width()) / 2, p->y() + (p->height() - height()) / 2);
    }
    // The order matters: AutoScale reads the tally and the series, and DrawChart reads the scale
    // that AutoScale put in the spin box. RunDialog returns only when the dialog closes.
    TallyTheYear();
    AutoScale();
    DrawChart();
    prompts_.RunDialog(*this);
}

void MonthGraphWindow::TallyTheYear() {
    try {
        tally_ = reports::TallyYear(book_->store, book_->categories, book_->closing, year_);
    } catch (const ledger::FileError& e) {
        prompts_.Error(this,
                       platform::FileErrorText(QStringLiteral("データを読み込めません。"), e));
        // An empty tally with the year set, so the title still shows the year asked for.
        tally_ = reports::MonthTally{};
        tally_.year = year_;
    }
    if (tally_.unmatchedMonth) {
        prompts_.Message(this, QString(), QStringLiteral("error"), platform::Prompts::Icon::None,
                         platform::Prompts::Buttons::OkCancel);
    }
    // The items mirror the tally's positions: 総支出, 総収入, then the categories.
    filling_ = true;
    // clear and addItem fire currentIndexChanged; filling_ makes ChooseSeries ignore them, so
    // selectedSeries_ survives the refill.
    series_->clear();
    const QImage inout(QStringLiteral(":/skin/inouticons.png"));
    // The two totals take 18 by 16 slices side by side from one image, at x 0 and x 18.
    series_->addItem(skin::KeyedPixmap(inout.copy(0, 0, 18, 16), kMagenta),
                     QStringLiteral("総支出"));
    series_->addItem(skin::KeyedPixmap(inout.copy(18, 0, 18, 16), kMagenta),
                     QStringLiteral("総収入"));
    for (int k = 0; k < book_->categories.size(); ++k) {
        const QString name = platform::FromCp932(book_->categories.Name(k));
        // Only categories with an index below kBuiltIn take an icon from the set.
        if (k < skin::IconSet::kBuiltIn) {
            series_->addItem(icons_.Icon(k), name);
        } else {
            series_->addItem(name);  // the user's own categories have no icon here
        }
    }
    // A list that got shorter since the series was chosen falls back to the total expense.
    if (selectedSeries_ >= series_->count())
        selectedSeries_ = 0;
    // Sets the list without a redraw, as filling_ is still set.
    series_->setCurrentIndex(selectedSeries_);
    filling_ = false;
}

std::vector<std::optional<double>> MonthGraphWindow::BudgetLine() const {
    // The total expense's budget is every expense category's; income has none.
    std::vector<std::optional<double>> line;
    // An empty vector gives BarChart no line.
    if (selectedSeries_ == reports::MonthTally::kIncome)
        return line;
    // Category series start at kFirstCategory, so a category's index is the series index less it.
    const int category = selectedSeries_ == reports::MonthTally::kExpense
                             ? reports::kAllExpenses
                             : selectedSeries_ - reports::MonthTally::kFirstCategory;
    for (const ledger::AccountingMonth& span : tally_.spans) {
        const std::optional<ledger::Amount> value = reports::BudgetLineValue(
            book_->budgets, book_->categories, reports::MonthKey(span), category);
        // The raw amount divided by kScale; a month with no budget stays empty, which leaves a gap
        // in the line.
        line.push_back(value ? std::optional<double>(static_cast<double>(value->raw()) /
                                                     ledger::Amount::kScale)
                             : std::nullopt);
    }
    return line;
}

void MonthGraphWindow::AutoScale() {
    const std::vector<std::string> lines = tally_.ChartLines(selectedSeries_);
    // The budget line stays inside the chart as well.
    int64_t peak = reports::PeakOf(lines);
    for (const std::optional<double>& limit : BudgetLine()) {
        // A limit of 9e15 or more never raises the peak.
        if (limit && *limit > static_cast<double>(peak) && *limit < 9e15)
            peak = static_cast<int64_t>(*limit);
    }
    // When this scale is put into the spin box, anything above the int range becomes the int's
    // largest value.
    const int64_t scale = reports::AutoScale(peak);
    // The spin box holds an int; no household's year comes near its limit.
    scale_->setValue(static_cast<int>(std::min<int64_t>(scale, std::numeric_limits<int>::max())));
}

void MonthGraphWindow::DrawChart() {
    const long long scale = scale_->value();
    // The spin box accepts zero and negatives, so they are refused here.
    if (scale <= 0) {
        // The last chart stays.
        prompts_.Error(this, QStringLiteral("目盛りには1以上の数を指定してください"));
        return;
    }
    Draw(scale);
}

void MonthGraphWindow::Draw(long long scale) {
    graph_.BarStep = 46;
    graph_.BarWidth = 25;
    graph_.Font = platform::UiFont(12);
    graph_.Margin = 8;
    graph_.MaxValue = scale;
    graph_.Title = QStringLiteral("月別グラフ（%1）").arg(tally_.year);
    graph_.UnitCaption = QStringLiteral("(Yen)");
    graph_.AxisLeft = 64;
    const auto& colors = colors_;
    // Series 0 and 1 are the two totals, in list order. Categories cycle through indices 0 to 32:
    // series 2 takes colors[0], and series 35, with (35 - 2) % 33 = 0, takes it again.
    if (selectedSeries_ == 0) {
        graph_.BarColor = colors[3];
    } else if (selectedSeries_ == 1) {
        graph_.BarColor = colors[0];
    } else {
        graph_.BarColor = colors[static_cast<size_t>((selectedSeries_ - 2) % 33)];
    }
    graph_.Limits = BudgetLine();
    graph_.LimitCaption = QStringLiteral("予算");
    graph_.Data.clear();
    for (const std::string& line : tally_.ChartLines(selectedSeries_))
        graph_.Data.push_back(platform::FromCp932(line));
    // Drawn at the screen's pixel density, so the chart is crisp at 200 %.
    const qreal ratio = devicePixelRatioF();
    // At a ratio of 2 the pixmap has 1282 by 594 pixels, while the chart draws in 641 by 297
    // units.
    QPixmap pixmap(kChartSize * ratio);
    pixmap.setDevicePixelRatio(ratio);
    QPainter p(&pixmap);
    graph_.Draw(p, kChartSize.width(), kChartSize.height());
    // The painter is ended before the label takes the pixmap.
    p.end();
    chart_->setPixmap(pixmap);
}

QImage MonthGraphWindow::ChartImage() const {
    return chart_->pixmap().toImage();
}

void MonthGraphWindow::ChooseSeries(int index) {
    // Ignores the signals of a refill, the -1 that clear sends, and any change made before Run has
    // loaded a book.
    if (filling_ || index < 0 || !book_)
        return;
    selectedSeries_ = index;
    AutoScale();
    DrawChart();
}

}  // namespace yeargraph
