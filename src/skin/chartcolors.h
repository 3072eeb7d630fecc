#pragma once

#include <QColor>
#include <array>

namespace skin {

// The 33 colours the graphs take by index: twenty fixed ones, then thirteen drawn from a
// linear congruential generator that always starts from 0, so they never change.
using ChartColors = std::array<QColor, 33>;

ChartColors MakeChartColors();

}  // namespace skin
