/*
 * Lays a grid out across printer pages at its physical size and draws those pages either onto a
 * printer or into a preview picture. CalcPages turns grid pixels and millimetre margins into
 * printer pixels and splits the rows and columns into pages. DrawPage then draws one page cell by
 * cell. scaleX_ and scaleY_ shrink printer pixels to the output: 1 on paper, screen over printer
 * resolution in the preview. canvas_ points at a painter only while pages are drawn, so the page
 * events reach it through Canvas().
 */
#include "output/gridprinter.h"

#include <QFontMetrics>

#include <QPainter>

#include <cmath>

namespace output {

QString PrintGrid::Cell(int column, int row) const {
    if (row < 0 || row >= static_cast<int>(cells.size()))
        return {};
    const auto& r = cells[static_cast<size_t>(row)];
    return column >= 0 && column < static_cast<int>(r.size()) ? r[static_cast<size_t>(column)]
                                                              : QString();
}

void GridPrinter::SetNormalGridWidth(int width) {
    if (width >= 1)
        normalGridWidth_ = width;
}

void GridPrinter::SetFixedGridWidth(int width) {
    if (width >= 1)
        fixedGridWidth_ = width;
}

void GridPrinter::CalcPages() {
    if (!TargetGrid)
        return;
    // A 96-dpi grid on a 1200-dpi printer gives 12.5 printer pixels per grid pixel.
    ratioX_ = static_cast<double>(printer_.dpiX) / TargetGrid->dpiX;
    ratioY_ = static_cast<double>(printer_.dpiY) / TargetGrid->dpiY;
    // Millimetres to printer pixels, truncated: a 10 mm margin at 1200 dpi is 472 pixels.
    marginLeft_ = static_cast<int>(LeftMargin / 25.4 * printer_.dpiX);
    marginRight_ = static_cast<int>(RightMargin / 25.4 * printer_.dpiX);
    marginTop_ = static_cast<int>(TopMargin / 25.4 * printer_.dpiY);
    marginBottom_ = static_cast<int>(BottomMargin / 25.4 * printer_.dpiY);
    const int printableWidth = printer_.size.width() - marginLeft_ - marginRight_;
    const int printableHeight = printer_.size.height() - marginTop_ - marginBottom_;
    tables_ = CalcPageTables(TargetGrid->rowHeights, TargetGrid->columnWidths,
                             TargetGrid->fixedRows, TargetGrid->fixedColumns, ratioY_, ratioX_,
                             printableHeight, printableWidth, DrawFixedArea);
    columnPage_ = std::min(columnPage_, std::max(tables_.ColumnPages(), 1));
    rowPage_ = std::min(rowPage_, std::max(tables_.RowPages(), 1));
}

int GridPrinter::MMToPixelX(double mm) const {
    return static_cast<int>(mm / 25.4 * printer_.dpiX * scaleX_);
}

int GridPrinter::MMToPixelY(double mm) const {
    return static_cast<int>(mm / 25.4 * printer_.dpiY * scaleY_);
}

QRect GridPrinter::PageRect() const {
    return QRect(0, 0, static_cast<int>(printer_.size.width() * scaleX_),
                 static_cast<int>(printer_.size.height() * scaleY_));
}

QImage GridPrinter::Preview(int screenDpiX, int screenDpiY) {
    if (!TargetGrid)
        return {};
    CalcPages();
    // At 96 dpi and a ScreenRatio of 1000 the preview is 96 dpi, so against a 1200-dpi printer
    // each printer pixel becomes 0.08 output pixels.
    const int previewDpiX = screenDpiX * ScreenRatioX / 1000;
    const int previewDpiY = screenDpiY * ScreenRatioY / 1000;
    scaleX_ = static_cast<double>(previewDpiX) / printer_.dpiX;
    scaleY_ = static_cast<double>(previewDpiY) / printer_.dpiY;
    // At least 1 by 1, so a page of zero size still gives a picture to draw on.
    QImage picture(PageRect().size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    columnPage_ = 1;
    rowPage_ = 1;
    ClearAndDraw(picture);
    return picture;
}

void GridPrinter::ClearAndDraw(QImage& picture) {
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::TextAntialiasing);
    canvas_ = &p;
    DrawPage(columnPage_, rowPage_);
    canvas_ = nullptr;
}

bool GridPrinter::NextPage(QImage& picture) {
    // Pages run down first: the row page advances, and the column page advances only after the
    // last row page.
    ++rowPage_;
    if (rowPage_ > tables_.RowPages()) {
        rowPage_ = 1;
        ++columnPage_;
        if (columnPage_ > tables_.ColumnPages()) {
            // Past the very last page, the preview wraps to page (1, 1) and reports that no page
            // follows.
            columnPage_ = 1;
            ClearAndDraw(picture);
            return false;
        }
    }
    ClearAndDraw(picture);
    return rowPage_ < tables_.RowPages() || columnPage_ < tables_.ColumnPages();
}

bool GridPrinter::PrevPage(QImage& picture) {
    --rowPage_;
    if (rowPage_ < 1) {
        --columnPage_;
        if (columnPage_ < 1)
            columnPage_ = 1, rowPage_ = 1;  // already on the first page: it stays
        else
            rowPage_ = tables_.RowPages();
    }
    ClearAndDraw(picture);
    return rowPage_ > 1 || columnPage_ > 1;
}

bool GridPrinter::Print(QPainter& printer, const std::function<bool()>& newPage) {
    if (!TargetGrid)
        return true;
    // Paper is drawn at printer resolution, and the tables are computed here, so printing does not
    // depend on an earlier preview.
    scaleX_ = 1.0;
    scaleY_ = 1.0;
    CalcPages();
    canvas_ = &printer;
    bool first = true;
    for (int c = 1; c <= tables_.ColumnPages(); ++c) {
        for (int r = 1; r <= tables_.RowPages(); ++r) {
            // newPage is asked before every page but the first; a refusal stops printing with
            // canvas_ cleared.
            if (!first && !newPage()) {
                canvas_ = nullptr;
                return false;
            }
            first = false;
            DrawPage(c, r);
        }
    }
    canvas_ = nullptr;
    return true;
}

void GridPrinter::DrawPage(int columnPage, int rowPage) {
    // Nothing is drawn when the tables hold no pages.
    if (!TargetGrid || !canvas_ || tables_.RowPages() == 0 || tables_.ColumnPages() == 0)
        return;
    QPainter& p = *canvas_;
    columnPage_ = columnPage;
    rowPage_ = rowPage;
    auto prepare = [&] {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        QFont font = TargetGrid->font;
        // Sizes in output pixels: the grid's pixel size at the printer's resolution and the
        // output scale (the preview shrinks it with its zoom).
        const int pixels = font.pixelSize() > 0 ? font.pixelSize() : 12;
        // A 12-pixel grid font at ratio 12.5 becomes 150 printer pixels, and 12 pixels in the 0.08
        // preview.
        font.setPixelSize(std::max(1, static_cast<int>(pixels * ratioY_ * scaleY_)));
        p.setFont(font);
    };
    // The pen, brush and font are set again after OnBeginPage, so whatever the event changes does
    // not reach the grid.
    prepare();
    if (OnBeginPage)
        OnBeginPage();
    prepare();
    const PrintGrid& g = *TargetGrid;
    const int rowCount = static_cast<int>(g.rowHeights.size());
    const int columnCount = static_cast<int>(g.columnWidths.size());
    // A page's rows run from its start to one before the next page's start, or to the grid's last
    // row on the last page.
    const int firstRow = tables_.rowPageStart[static_cast<size_t>(rowPage - 1)];
    const int lastRow = rowPage < tables_.RowPages()
                            ? tables_.rowPageStart[static_cast<size_t>(rowPage)] - 1
                            : rowCount - 1;
    const int firstColumn = tables_.columnPageStart[static_cast<size_t>(columnPage - 1)];
    const int lastColumn = columnPage < tables_.ColumnPages()
                               ? tables_.columnPageStart[static_cast<size_t>(columnPage)] - 1
                               : columnCount - 1;
    const double left = marginLeft_ * scaleX_;
    double y = static_cast<int>(marginTop_ * scaleY_);
    auto drawRow = [&](int row, bool fixedRow) {
        const double h = g.rowHeights[static_cast<size_t>(row)] * ratioY_ * scaleY_;
        double x = left;
        if (DrawFixedArea) {
            // Fixed columns come first on every page, then the page's own columns; DrawCell moves
            // x on through the row.
            for (int c = 0; c < g.fixedColumns && c < columnCount; ++c)
                DrawCell(c, row, x, y, h, true);
        }
        for (int c = firstColumn; c <= lastColumn; ++c)
            DrawCell(c, row, x, y, h, fixedRow || c < g.fixedColumns);
        y += h;
    };
    if (DrawFixedArea) {
        // With DrawFixedArea set, the fixed rows head every page before the page's own rows.
        for (int r = 0; r < g.fixedRows && r < rowCount; ++r)
            drawRow(r, true);
    }
    for (int r = firstRow; r <= lastRow; ++r)
        drawRow(r, r < g.fixedRows);
    if (OnEndPage)
        OnEndPage();
}

QString CutToWidth(const QFontMetrics& metrics, const QString& text, int width) {
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // A cut text ends with "…", so the reader knows there was more. The fitting length by
    // halving: the advance grows with the length.
    const QString ellipsis(QChar(0x2026));
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        // mid rounds up so that each pass narrows the range: with low 4 and high 5, mid is 5, and
        // low or high then ends the loop.
        const qsizetype mid = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.left(mid) + ellipsis) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    // Cutting right after a high surrogate would split a pair, so that half is dropped too.
    if (low > 0 && text.at(low - 1).isHighSurrogate())
        --low;
    if (low == 0 && metrics.horizontalAdvance(ellipsis) > width)
        return QString();
    return text.left(low) + ellipsis;
}

void GridPrinter::DrawCell(int column, int row, double& x, double y, double h, bool fixed) {
    QPainter& p = *canvas_;
    const double w = TargetGrid->columnWidths[static_cast<size_t>(column)] * ratioX_ * scaleX_;
    // The rectangle's corners are inclusive, hence the -1: a 10-pixel cell at x 0 spans 0 to 9.
    const QRect rect(
        QPoint(static_cast<int>(x), static_cast<int>(y)),
        QPoint(static_cast<int>(x) + static_cast<int>(w) - 1, static_cast<int>(y + h) - 1));
    // The default text is drawn only when OnDrawCell is not set. It is inset by MojiLeft and
    // MojiTop, scaled like the grid, and clipped to the cell.
    if (!OnDrawCell) {
        const int insetLeft = static_cast<int>(MojiLeft * ratioX_ * scaleX_);
        const int insetTop = static_cast<int>(MojiTop * ratioY_ * scaleY_);
        p.save();
        p.setClipRect(rect);
        const QRect inner = rect.adjusted(insetLeft, insetTop, 0, 0);
        p.drawText(inner, Qt::AlignLeft | Qt::AlignTop,
                   CutToWidth(p.fontMetrics(), TargetGrid->Cell(column, row), inner.width()));
        p.restore();
    }
    // The border: thick for a fixed cell. Its width is in printer pixels at the output scale.
    const int width = fixed ? fixedGridWidth_ : normalGridWidth_;
    p.save();
    QPen pen(Qt::black);
    // A fixed width of 4 on a 1200-dpi printer is 16 pixels on paper and 1.28 in the 0.08 preview,
    // and never less than 1.
    pen.setWidthF(std::max(1.0, width * scaleX_ * (printer_.dpiX / 300.0)));
    p.setPen(pen);
    // The outline is one pixel wider and taller than the cell, so it overlaps the next cell's
    // edge.
    p.drawRect(QRectF(static_cast<int>(x), static_cast<int>(y),
                      static_cast<int>(x + w + 1) - static_cast<int>(x),
                      static_cast<int>(y + h + 1) - static_cast<int>(y)));
    p.restore();
    // OnDrawCell runs after the border is drawn, so anything it draws lies over the outline.
    if (OnDrawCell)
        OnDrawCell(column, row, rect);
    // x keeps its fraction, so rounding errors do not add up across a row.
    x += w;
}

}  // namespace output
