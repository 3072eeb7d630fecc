/*
 * The print preview dialog: it shows a sheet one page at a time through a grid printer and prints
 * it to a QPrinter. The constructor builds the button row and the scrolled page image, wires the
 * buttons and sets the grid printer's margins, line widths and callbacks. Run copies the sheet
 * into the grid, sets the orientation and job name, renders the first page and runs the dialog.
 * The paging buttons redraw page_ through the grid printer. The setup and print buttons refresh
 * the printer geometry and render again from the start. While it draws, the grid printer calls
 * back EndPage for the title and page number and DrawCell for each cell's text.
 */
#include "output/printwindow.h"
#include "platform/dialogkeys.h"
#include "platform/objectnames.h"

#include "platform/fonts.h"
#include "platform/prompts.h"
#include "platform/userfolders.h"
#include "skin/buttonface.h"

#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace output {

PrintWindow::PrintWindow(platform::Prompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
    // Escape closes the window the same way the close button does, as accepted.
    platform::DialogKeys::On(*this).Escape([this] { accept(); });
    setWindowTitle(QStringLiteral("印刷プレビュー"));
    setFont(platform::UiFont(12));
    resize(818, 496);
    setMinimumSize(818, 560);

    auto* panel = new QWidget(this);
    panel->setFixedHeight(41);
    auto* buttons = new QHBoxLayout(panel);
    previousButton_ = new QPushButton(QStringLiteral("前のページ"), panel);
    nextButton_ = new QPushButton(QStringLiteral("次のページ"), panel);
    setupButton_ = new QPushButton(QStringLiteral("プリンタ設定"), panel);
    printButton_ = new QPushButton(QStringLiteral("印刷"), panel);
    closeButton_ = new QPushButton(QStringLiteral("閉じる"), panel);
    noPrinterNote_ = new QLabel(panel);
    noPrinterNote_->setStyleSheet(QStringLiteral("color: rgb(160, 60, 40);"));
    for (QPushButton* b : {previousButton_, nextButton_, setupButton_, printButton_})
        buttons->addWidget(b);
    buttons->addWidget(noPrinterNote_, 1);
    buttons->addWidget(closeButton_);
    // With auto-default off, focusing one of these buttons does not make it the dialog's default
    // button.
    for (QPushButton* b : {previousButton_, nextButton_, setupButton_, printButton_, closeButton_})
        b->setAutoDefault(false);

    pageArea_ = new QScrollArea(this);
    pageArea_->setAlignment(Qt::AlignCenter);
    pageArea_->setBackgroundRole(QPalette::Dark);
    // The label gets no parent here; setWidget hands it to the scroll area.
    pageImage_ = new QLabel;
    pageArea_->setWidget(pageImage_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel);
    layout->addWidget(pageArea_, 1);

    platform::NameControls({
        {previousButton_, kPreviousButton},
        {nextButton_, kNextButton},
        {setupButton_, kSetupButton},
        {printButton_, kPrintButton},
        {closeButton_, kCloseButton},
        {noPrinterNote_, kNoPrinterNote},
        {pageArea_, kPageArea},
        {pageImage_, kPageImage},
    });
    connect(previousButton_, &QPushButton::clicked, this, &PrintWindow::PreviousPage);
    connect(nextButton_, &QPushButton::clicked, this, &PrintWindow::NextPage);
    connect(setupButton_, &QPushButton::clicked, this, &PrintWindow::SetUpPrinter);
    connect(printButton_, &QPushButton::clicked, this, &PrintWindow::Print);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);

    // The grid's look: a header row, 9 point (12 px) text.
    grid_.fixedRows = 1;
    grid_.font = platform::UiFont(12);
    // The grid printer draws from grid_, a member that Run refills for each sheet.
    gridPrinter_.TargetGrid = &grid_;
    gridPrinter_.TopMargin = 20;
    gridPrinter_.LeftMargin = 10;
    gridPrinter_.RightMargin = 5;
    gridPrinter_.BottomMargin = 10;
    gridPrinter_.MojiTop = 3;
    gridPrinter_.MojiLeft = 3;
    gridPrinter_.SetNormalGridWidth(1);
    gridPrinter_.SetFixedGridWidth(4);
    gridPrinter_.DrawFixedArea = true;
    // Both callbacks capture this, and the grid printer invokes them for each page and cell it
    // draws, in preview and in print.
    gridPrinter_.OnEndPage = [this] { EndPage(); };
    gridPrinter_.OnDrawCell = [this](int c, int r, const QRect& rect) { DrawCell(c, r, rect); };

    // In HighResolution mode the printer's resolution is the device's own, so the page size passed
    // on later is in device pixels.
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Where the system has no printer, the pages still show and can be kept as a PDF file.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        noPrinterNote_->setText(QStringLiteral("プリンタがないため、PDFファイルに印刷します"));
    }
    // Called here so the grid printer has page geometry before the first Run.
    UsePrinter();
}

PrintWindow::~PrintWindow() = default;

void PrintWindow::UsePrinter() {
    // Our margins, measured from the paper's edge.
    printer_->setFullPage(true);
    const int dpi = printer_->resolution();
    // The whole sheet's size in printer pixels at the printer's resolution, with that resolution
    // given for both axes.
    gridPrinter_.SetPrinter({printer_->pageLayout().fullRectPixels(dpi).size(), dpi, dpi});
}

void PrintWindow::Run(const PrintSheet& sheet) {
    title_ = sheet.title;
    grid_.cells = sheet.cells;
    grid_.columnWidths = sheet.columnWidths;
    // Every row, the header included, gets the sheet's one row height.
    grid_.rowHeights.assign(grid_.cells.size(), sheet.rowHeight);
    rightAligned_ = sheet.rightAligned;
    // Columns beyond the alignment list are padded with false (left-aligned), and extra entries
    // are dropped.
    rightAligned_.resize(sheet.columnWidths.size(), false);
    // The orientation changes the page size, so UsePrinter must follow.
    printer_->setPageOrientation(sheet.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    UsePrinter();
    // The job carries the book's title (a printer queue shows it), which also names the
    // proposed PDF file, in the documents folder.
    printer_->setDocName(title_);
    // A file name is proposed only for PDF output: the PDF start folder, then "/", the title and
    // ".pdf".
    if (printer_->outputFormat() == QPrinter::PdfFormat)
        printer_->setOutputFileName(prompts_.Folders().StartFolder(platform::FilePurpose::Pdf) +
                                    QLatin1Char('/') + title_ + QStringLiteral(".pdf"));
    FormShow();
    prompts_.RunDialog(*this);
}

void PrintWindow::FormShow() {
    // Renders a page image at the screen's logical DPI. page_ keeps it for ShowPage and for the
    // paging calls that redraw into it.
    page_ = gridPrinter_.Preview(logicalDpiX(), logicalDpiY());
    ShowPage();
}

void PrintWindow::ShowPage() {
    pageImage_->setPixmap(QPixmap::fromImage(page_));
    pageImage_->resize(page_.size());
    UpdateButtons();
}

void PrintWindow::UpdateButtons() {
    const int page = gridPrinter_.PageNumber();
    // With a single page, both paging buttons are disabled.
    previousButton_->setEnabled(page != 1);
    nextButton_->setEnabled(page != gridPrinter_.TotalPages());
}

void PrintWindow::PreviousPage() {
    gridPrinter_.PrevPage(page_);
    ShowPage();
}

void PrintWindow::NextPage() {
    gridPrinter_.NextPage(page_);
    ShowPage();
}

void PrintWindow::SetUpPrinter() {
    // A cancelled setup leaves the printer and the preview as they were.
    if (!prompts_.PrinterSetup(this, *printer_))
        return;
    UsePrinter();
    FormShow();  // back to page 1 with the new paper
}

void PrintWindow::Print() {
    // The toolkit's print dialog proposes "<job name>.pdf" in the current folder for printing
    // to a file: for the dialog's time that is where the last PDF went (or the documents
    // folder).
    const QString previous = QDir::currentPath();
    // The current folder is process-wide, so it is restored as soon as the dialog returns, whether
    // or not the user confirmed it.
    QDir::setCurrent(prompts_.Folders().StartFolder(platform::FilePurpose::Pdf));
    const bool chosen = prompts_.PrintDialog(this, *printer_);
    QDir::setCurrent(previous);
    if (!chosen)
        return;
    if (printer_->outputFormat() == QPrinter::PdfFormat)
        prompts_.Folders().Remember(platform::FilePurpose::Pdf, printer_->outputFileName(), false);
    // The dialog may have changed the paper, so the grid printer is given the geometry again
    // before drawing.
    UsePrinter();
    auto failed = [this](const QString& what) {
        // The error names the output file when printing to one, else the printer.
        const QString where = printer_->outputFileName().isEmpty() ? printer_->printerName()
                                                                   : printer_->outputFileName();
        prompts_.Error(this, what + QStringLiteral("\n\n") + where);
    };
    QPainter painter;
    if (!painter.begin(printer_.get())) {
        failed(QStringLiteral("印刷を始められませんでした。"));
        return;
    }
    // The grid printer asks for each further page through this callback, and its result says
    // whether every page went out.
    const bool whole = gridPrinter_.Print(painter, [this] { return printer_->newPage(); });
    // The painter is ended before the printer's state is read, since ending it finishes the job.
    painter.end();
    // A print that failed is said, never shown as done.
    if (!whole || printer_->printerState() == QPrinter::Error)
        failed(QStringLiteral("印刷できませんでした。"));
    // The preview is rendered again after printing, with the geometry that UsePrinter just gave.
    FormShow();
}

void PrintWindow::EndPage() {
    // Draws on the page being finished: the title at the left margin, with its top 10 mm below the
    // paper's edge, and "page/total" (such as "3/12") at the bottom right.
    QPainter& p = *gridPrinter_.Canvas();
    const QFontMetrics fm(p.font());
    p.drawText(QPoint(gridPrinter_.MMToPixelX(gridPrinter_.LeftMargin),
                      gridPrinter_.MMToPixelY(10) + fm.ascent()),
               title_);
    const QString number =
        QStringLiteral("%1/%2").arg(gridPrinter_.PageNumber()).arg(gridPrinter_.TotalPages());
    const QRect area = gridPrinter_.PageRect();
    // The number's right edge sits at the right margin, and its top just under the bottom margin
    // line.
    p.drawText(
        QPoint(area.right() - gridPrinter_.MMToPixelX(gridPrinter_.RightMargin) -
                   fm.horizontalAdvance(number),
               area.bottom() - gridPrinter_.MMToPixelY(gridPrinter_.BottomMargin) + fm.ascent()),
        number);
}

void PrintWindow::DrawCell(int column, int row, const QRect& rect) {
    QPainter& p = *gridPrinter_.Canvas();
    // Three grid pixels in from each side, on paper as on the screen.
    const int insetX = std::max(1, gridPrinter_.GridToOutputX(3));
    const int insetY = std::max(1, gridPrinter_.GridToOutputY(3));
    const QRect inner = rect.adjusted(insetX, insetY, -insetX, -insetY);
    // Row 0 is the header and is always left-aligned, and a column outside the alignment list is
    // taken as left.
    const bool right = row >= 1 && column >= 0 &&
                       static_cast<size_t>(column) < rightAligned_.size() &&
                       rightAligned_[static_cast<size_t>(column)];
    const Qt::Alignment across = right ? Qt::AlignRight : Qt::AlignLeft;
    // A text longer than its column ends at its last whole character. (An amount is never
    // cut short into another number: it keeps its digits under the clip.)
    const QString text =
        across == Qt::AlignRight
            ? grid_.Cell(column, row)
            : output::CutToWidth(p.fontMetrics(), grid_.Cell(column, row), inner.width());
    // Saving and restoring keeps the clip from carrying over to the next cell's drawing.
    p.save();
    // Clipping to the whole cell, not to the inset rectangle, lets right-aligned text that is too
    // wide lose its left part only at the cell's edge.
    p.setClipRect(rect);
    p.drawText(inner, across | Qt::AlignTop | Qt::TextSingleLine, text);
    p.restore();
}

}  // namespace output
