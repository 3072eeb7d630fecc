#include "budget/budgetwindow.h"
#include "help/helptopics.h"
#include "help/helpwindow.h"
#include "mainwindow/fixture.h"
#include "support/widgets.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>

using testsupport::Child;
using testsupport::MainFormTest;

namespace {

QString Guide() {
    QFile file(QStringLiteral(":/help/guide.html"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The guide inside the program is whole: every picture it shows is compiled in with it, and
// every section a window opens at is one of its headings.
TEST(UserGuide, EveryPictureAndSectionIsThere) {
    const QString guide = Guide();
    ASSERT_FALSE(guide.isEmpty());
    const QRegularExpression image(QStringLiteral("src=\"\\.\\./docs/([a-z]+\\.png)\""));
    int pictures = 0;
    for (const QRegularExpressionMatch& m : image.globalMatch(guide)) {
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/docs/") + m.captured(1)))
            << m.captured(1).toStdString();
        ++pictures;
    }
    EXPECT_GE(pictures, 8);
    for (const char* window : {"budgetform", "recurringform", "statementform", "yearform", "fnet",
                               "accountform", "himokuform", "simeform", "unknown"}) {
        const std::string section = help::SectionOf(window);
        EXPECT_TRUE(
            guide.contains(QStringLiteral("id=\"%1\"").arg(QString::fromStdString(section))))
            << window << " → " << section;
        EXPECT_NE(help::HeadingOf(section), "使い方ガイド") << section;
    }
    // Nothing is fetched from the network.
    EXPECT_FALSE(guide.contains(QStringLiteral("http://")) ||
                 guide.contains(QStringLiteral("https://")));
}

// F1 opens the guide at the window's own section: the day page's from the main window (its
// menu item), the budgets' from the budget window; Escape closes it.
TEST_F(MainFormTest, F1OpensTheGuideAtTheWindowsSection) {
    ASSERT_TRUE(Start());
    Trigger(mainwindow::MainWindow::kHelpItem);
    auto* guide = form->findChild<help::HelpWindow*>(QStringLiteral("helpwindow"));
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->Section(), "daypage");
    EXPECT_EQ(guide->windowTitle(), "ヘルプ: 日々の入力");
    auto* browser = Child<QTextBrowser>(guide, help::HelpWindow::kBrowser);
    EXPECT_EQ(browser->source().fragment(), "daypage");
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("1 行が 1 件の記録です")));
    QTest::keyClick(guide, Qt::Key_Escape);
    QApplication::processEvents();

    QString opened;
    prompts.dialogHandler = [&](QDialog& dialog) {
        if (dialog.objectName() != QLatin1String("budgetform"))
            return int(QDialog::Rejected);
        QTest::keyClick(&dialog, Qt::Key_F1);
        if (auto* help = dialog.findChild<help::HelpWindow*>(QStringLiteral("helpwindow")))
            opened = help->windowTitle();
        return int(QDialog::Rejected);
    };
    Trigger(mainwindow::MainWindow::kBudgetItem);
    EXPECT_EQ(opened, "ヘルプ: 予算");
}

}  // namespace

namespace {

// A new book asks once; Escape starts with the defaults (the calendar month, no budgets) and
// writes them, and a book with its ini.ini is never asked.
TEST_F(MainFormTest, ANewBookAsksOnceAndEscapeKeepsTheDefaults) {
    QStringList asked;
    prompts.dialogHandler = [&](QDialog& dialog) {
        asked << dialog.windowTitle();
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(Start());
    QApplication::processEvents();
    EXPECT_EQ(asked, QStringList{"はじめの設定"});
    EXPECT_NE(testsupport::ReadBytes(home / "ini.ini").find("sime=0"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(home / "budget.dat"));
}

TEST_F(MainFormTest, ABookInUseIsNeverAskedAgain) {
    WriteMonth("202403", {"20240305,食費,パン,100,"});  // a book with entries, no ini.ini
    int asked = 0;
    prompts.dialogHandler = [&](QDialog&) {
        ++asked;
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(Start());
    QApplication::processEvents();
    EXPECT_EQ(asked, 0);
}

}  // namespace
