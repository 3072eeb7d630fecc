/*
 * Cuts one direction of a grid into printer pages and records the grid index where each page
 * begins. It adds up scaled sizes until they reach the printable length. When the fixed area is
 * drawn, the leading fixed sizes are charged against every page, and the walk starts after them.
 * CalcPageTables runs the same walk down the rows and across the columns. Both walks share one
 * truncated flag, which stays set once either walk runs out of room.
 */
#include "output/pagetables.h"

#include <algorithm>

namespace output {
namespace {

// Turns a grid size into printer pixels.
int Scaled(int size, double ratio) {
    return static_cast<int>(size * ratio);  // truncated toward zero
}

}  // namespace

std::vector<int> PageStarts(const std::vector<int>& sizes, int fixedCount, double ratio,
                            int printable, bool drawFixedArea, int capacity, bool* truncated) {
    const int count = static_cast<int>(sizes.size());
    // A negative count becomes 0 and one past the end becomes the size count, so the fixed loop
    // and the first index stay inside sizes.
    fixedCount = std::clamp(fixedCount, 0, count);
    int fixedLength = 0;
    if (drawFixedArea) {
        for (int k = 0; k < fixedCount; ++k)
            fixedLength += Scaled(sizes[static_cast<size_t>(k)], ratio);
    }
    std::vector<int> starts;
    // Records a page start unless capacity starts are already stored. On refusal it sets
    // *truncated when a pointer was given and returns false, and the caller then returns what it
    // has. With a capacity of 0 the result is empty.
    auto start = [&](int index) {
        if (static_cast<int>(starts.size()) >= capacity) {
            if (truncated)
                *truncated = true;
            return false;
        }
        starts.push_back(index);
        return true;
    };
    // The fixed sizes are already counted in fixedLength on every page, so the first page starts
    // after them.
    int index = drawFixedArea ? fixedCount : 0;
    if (!start(index))
        return starts;
    int length = 0;
    int firstOfPage = index;
    while (index < count) {
        length += Scaled(sizes[static_cast<size_t>(index)], ratio);
        if (length + fixedLength < printable) {
            ++index;
            continue;
        }
        int next = index + 1;
        // Example with sizes {10,10,10}, ratio 1 and printable 25: lengths 10 and 20 fit, then 30
        // passes 25 at index 2, so page 2 starts at 2 and the starts are {0,2}.
        if (length + fixedLength > printable && index != firstOfPage)
            next = index;  // the size moves on to the next page
        // (Exact fit, or a size longer than a page standing alone: the next page starts after.)
        if (!start(next))
            return starts;
        index = next;
        firstOfPage = next;
        length = 0;
    }
    return starts;
}

PageTables CalcPageTables(const std::vector<int>& rowHeights, const std::vector<int>& colWidths,
                          int fixedRows, int fixedColumns, double ratioDown, double ratioAcross,
                          int printableHeight, int printableWidth, bool drawFixedArea) {
    PageTables tables;
    // Both walks are given the same flag, and neither clears it.
    tables.rowPageStart = PageStarts(rowHeights, fixedRows, ratioDown, printableHeight,
                                     drawFixedArea, PageTables::kMaxRowPages, &tables.truncated);
    tables.columnPageStart =
        PageStarts(colWidths, fixedColumns, ratioAcross, printableWidth, drawFixedArea,
                   PageTables::kMaxColumnPages, &tables.truncated);
    return tables;
}

}  // namespace output
