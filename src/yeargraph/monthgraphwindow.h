#pragma once

#include <QDialog>
#include "book/book.h"
#include "reports/monthtally.h"
#include "skin/chartcolors.h"
#include "skin/iconset.h"
#include "yeargraph/barchart.h"

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace platform {
class Prompts;
}
namespace skin {
struct SkinImages;
}

namespace yeargraph {

// 月別収入・支出グラフ: one bar per accounting month of the page date's year, for the total
// expense, the total income or one category, with the budget as a line across the bars.
class MonthGraphWindow : public QDialog {
    Q_OBJECT
public:
    // The controls' object names (their designer names), set in one table by the
    // constructor; tests and tools find the controls by these.
    static constexpr const char* kTitle = "Label1";
    static constexpr const char* kChart = "Image2";
    static constexpr const char* kScale = "SpinEdit1";
    static constexpr const char* kSeries = "ComboBox1";
    static constexpr const char* kDrawButton = "SpeedButton1";
    static constexpr const char* kCloseButton = "SpeedButton2";
    static constexpr const char* kCloseCross = "SpeedButton6";

    MonthGraphWindow(const skin::SkinImages& skin, platform::Prompts& prompts,
                     QWidget* parent = nullptr);

    // Tallies `year` from the book's month files as they stand, picks a scale and draws,
    // until the user closes the window. The chosen series is kept for the next time.
    void Run(book::Reading book, skin::IconSet icons, const skin::ChartColors& colors, int year);

    int selectedSeries() const { return selectedSeries_; }
    const reports::MonthTally& tally() const { return tally_; }
    // The chart as last drawn, at one pixel per unit.
    QImage ChartImage() const;

private:
    void TallyTheYear();  // the year's tally from the month files
    void AutoScale();
    // The budget of the chosen series for each month: the month graph's limit line.
    std::vector<std::optional<double>> BudgetLine() const;
    void DrawChart();  // グラフ描画: draws with the scale typed
    void ChooseSeries(int index);
    void Draw(long long scale);

    // The controls; their designer names are their object names (the constructor's table).
    QLabel* title_;             // Label1: dragging it moves the window
    QLabel* chart_;             // Image2
    QSpinBox* scale_;           // SpinEdit1
    QComboBox* series_;         // ComboBox1
    QPushButton* drawButton_;   // SpeedButton1: グラフ描画
    QPushButton* closeButton_;  // SpeedButton2: 閉じる
    QToolButton* closeCross_;   // SpeedButton6: close, top right

    platform::Prompts& prompts_;
    std::optional<book::Reading> book_;  // a copy of what the window reads
    skin::IconSet icons_;
    skin::ChartColors colors_{};
    int year_ = 0;
    yeargraph::BarChart graph_;
    reports::MonthTally tally_;
    int selectedSeries_ = 0;
    bool filling_ = false;
};

}  // namespace yeargraph
