/*
 * Shows the bundled HTML guide in a text browser dialog, opened at a section. ShowGuide keeps one
 * such window per parent and reuses it on later calls.
 */
#include "help/helpwindow.h"

#include "help/helptopics.h"
#include "platform/dialogkeys.h"
#include "platform/fonts.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace help {

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
    // HelpKey ignores F1 in a window of this name, and ShowGuide finds an open guide by it.
    setObjectName(QStringLiteral("helpwindow"));
    setWindowTitle(QStringLiteral("ヘルプ - Vantrel 家計簿 使い方ガイド"));
    setFont(platform::UiFont(12));
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QLatin1String(kBrowser));
    browser_->setAccessibleName(QStringLiteral("使い方ガイド"));
    // Links inside the guide move within it; nothing is fetched from the network.
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(720, 640);
    platform::DialogKeys::On(*this).Escape([this] { close(); });
}

void HelpWindow::ShowSection(std::string_view section) {
    section_ = QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size()));
    setWindowTitle(QStringLiteral("ヘルプ: ") + QString::fromStdString(HeadingOf(section)));
    QUrl url(QStringLiteral("qrc:/help/guide.html"));
    if (!section_.isEmpty())
        url.setFragment(section_);
    // After the page loads, the view is also scrolled to the anchor; an empty section leaves the
    // page at its top.
    browser_->setSource(url);
    if (!section_.isEmpty())
        browser_->scrollToAnchor(section_);
}

HelpWindow& ShowGuide(QWidget& parent, std::string_view section) {
    // Only direct children are searched, so each parent gets its own guide window.
    auto* window =
        parent.findChild<HelpWindow*>(QStringLiteral("helpwindow"), Qt::FindDirectChildrenOnly);
    if (!window) {
        window = new HelpWindow(&parent);
        // The window is freed when closed, so the next call for this parent builds a fresh one.
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->ShowSection(section);
    window->show();
    window->raise();
    window->activateWindow();
    return *window;
}

}  // namespace help
