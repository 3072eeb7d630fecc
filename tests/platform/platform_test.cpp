/*
 * Exercises the platform layer against a running QApplication. It covers an Enter handler
 * installed on the application that clicks the focused button, and a per-folder guard that admits
 * one holder at a time. It covers a watcher that turns SIGTERM into a Qt signal seen from the
 * event loop, and a helper that drags a frameless window by its title label. It also covers CP932
 * conversion, Japanese toolkit translations and Japanese file-error texts.
 */
#include "platform/buttonkeys.h"
#include "platform/singleinstance.h"
#include "platform/termination.h"
#include "platform/textcodec.h"
#include "platform/windowdrag.h"
#include "support/tempdir.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Enter presses the focused push or tool button of any window, once however long it is
// held; a check box, a disabled button and Enter with Ctrl are left alone.
TEST(EnterPressesFocusedButton, ButtonsOfEveryWindow) {
    platform::InstallEnterPressesFocusedButton(*qApp);
    // The second install must not double the handling, since each case below expects at most one
    // click per key press.
    platform::InstallEnterPressesFocusedButton(*qApp);  // once is enough
    // A plain QWidget has no dialog default button, so any click counted below comes from the
    // installed handler and not from QDialog's own Enter handling.
    QWidget window;                                     // no dialog: no default button
    auto* push = new QPushButton("保存して閉じる", &window);
    auto* tool = new QToolButton(&window);
    auto* check = new QCheckBox("x", &window);
    auto* disabled = new QPushButton("印刷", &window);
    disabled->setEnabled(false);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Each case pairs a button and a key event with the expected number of clicked signals. For
    // example, an auto-repeated Return, as a held key sends, expects 0, so a held key clicks only
    // once.
    const struct {
        QAbstractButton* button;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool autoRepeat;
        int presses;
    } cases[] = {
        {push, Qt::Key_Return, Qt::NoModifier, false, 1},
        {push, Qt::Key_Enter, Qt::KeypadModifier, false, 1},
        {push, Qt::Key_Return, Qt::NoModifier, true, 0},
        {push, Qt::Key_Return, Qt::ControlModifier, false, 0},
        {tool, Qt::Key_Return, Qt::NoModifier, false, 1},
        {check, Qt::Key_Return, Qt::NoModifier, false, 0},
        {disabled, Qt::Key_Return, Qt::NoModifier, false, 0},
    };
    for (const auto& c : cases) {
        int presses = 0;
        const QMetaObject::Connection counted =
            QObject::connect(c.button, &QAbstractButton::clicked, [&] { ++presses; });
        c.button->setFocus();
        // The text is empty and the event goes straight to the button, so only key, modifiers and
        // auto-repeat decide the outcome.
        QKeyEvent press(QEvent::KeyPress, c.key, c.mods, QString(), c.autoRepeat);
        QApplication::sendEvent(c.button, &press);
        EXPECT_EQ(presses, c.presses) << c.button->metaObject()->className() << " " << c.key;
        // The lambda refers to this iteration's local counter, so it must be disconnected before
        // the next case clicks the same button.
        QObject::disconnect(counted);
    }
    // Return on a check box must not toggle it either, so it stays unchecked.
    EXPECT_FALSE(check->isChecked());
}

// One holder per book; another book is free at the same time; a read-only book is guarded
// by its folder.
TEST(SingleInstance, OnlyOneHolderPerBook) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir / "book");
    std::filesystem::create_directories(dir / "other");
    // The guard is held in a unique_ptr so that reset can release the book partway through the
    // test.
    auto first = std::make_unique<platform::SingleInstanceGuard>(dir / "book");
    EXPECT_TRUE(first->acquired());
    // A temporary guard on a folder that is already held must fail; it is destroyed at the end of
    // the statement.
    EXPECT_FALSE(platform::SingleInstanceGuard(dir / "book").acquired());
    EXPECT_TRUE(platform::SingleInstanceGuard(dir / "other").acquired());
    first.reset();
    EXPECT_TRUE(platform::SingleInstanceGuard(dir / "book").acquired());

    std::filesystem::create_directories(dir / "readonly");
    // Removing the owner's write permission means nothing can be created inside the folder; the
    // guard must still be acquired and still exclude a second holder.
    std::filesystem::permissions(dir / "readonly", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    platform::SingleInstanceGuard readOnly(dir / "readonly");
    EXPECT_TRUE(readOnly.acquired());
    EXPECT_FALSE(platform::SingleInstanceGuard(dir / "readonly").acquired());
    // Write permission is restored so that the folder's entries can be removed afterwards, since
    // deleting entries needs write access to the folder.
    std::filesystem::permissions(dir / "readonly", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

TEST(TerminationWatcher, SigtermBecomesASignalInTheEventLoop) {
    platform::TerminationWatcher watcher;
    int requests = 0;
    QObject::connect(&watcher, &platform::TerminationWatcher::terminationRequested,
                     [&requests] { ++requests; });
    // The signal is raised in this process, but it is counted only once the event loop runs, hence
    // the polling below.
    std::raise(SIGTERM);
    QElapsedTimer timer;
    timer.start();
    // Events are polled for at most 5000 ms; exactly one emission is expected.
    while (requests == 0 && timer.elapsed() < 5000)
        QApplication::processEvents();
    EXPECT_EQ(requests, 1);
}

TEST(WindowDrag, DraggingTheTitleMovesTheWindow) {
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(100, 100, 300, 200);
    auto* title = new QLabel(QStringLiteral("title"), &window);
    title->setGeometry(0, 0, 300, 30);
    platform::WindowDrag::Install(title);
    window.show();
    QPoint start = window.pos();
    // A press at (10,10) and a move to (40,30) in label coordinates give a delta of (30,20), so
    // the window must move by exactly that much.
    QTest::mousePress(title, Qt::LeftButton, {}, QPoint(10, 10));
    // The global position is mapped from the label, so the delta is the same whether the drag
    // reads local or global positions.
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 30), title->mapToGlobal(QPointF(40, 30)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(title, &move);
    EXPECT_EQ(window.pos(), start + QPoint(30, 20));
}

TEST(TextCodec, RoundTripAndReplacement) {
    EXPECT_EQ(platform::FromCp932(platform::ToCp932(QStringLiteral("食費"))),
              QStringLiteral("食費"));
    // 0x81 opens a two-byte CP932 character; alone, it decodes to a single U+FFFD and is not
    // dropped.
    EXPECT_EQ(platform::FromCp932("\x81"), QString(QChar(0xFFFD)));
}

}  // namespace

#include "ledger/fileerror.h"
#include "platform/errortext.h"
#include "platform/japanese.h"

#include <cerrno>

namespace {

// The toolkit's own texts (an editor's right-click menu, file dialogs) speak Japanese too.
TEST(Japanese, ToolkitTextsAreTranslated) {
    // The translations below are only checked once UseJapanese succeeds; the default QLocale must
    // then be Japanese.
    ASSERT_TRUE(platform::UseJapanese());
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);
    const QString undo = QCoreApplication::translate("QLineEdit", "&Undo");
    EXPECT_NE(undo, "&Undo");
    EXPECT_TRUE(undo.contains(QStringLiteral("元に戻す"))) << undo.toStdString();
    // The print and page-setup dialogs too.
    for (const auto& [context, text] :
         {std::pair{"QPrintDialog", "Print"}, std::pair{"QPageSetupWidget", "Paper"},
          std::pair{"QPrintDialog", "Print To File ..."}}) {
        // Only checks that some translation exists, not its wording.
        EXPECT_NE(QCoreApplication::translate(context, text), QString::fromLatin1(text))
            << context << " " << text;
    }
}

// Reasons users meet are said in Japanese, the system's words kept in brackets.
TEST(FileErrorText, JapaneseReasonWithTheSystemsInBrackets) {
    const struct {
        int error;
        const char* japanese;
    } cases[] = {
        {EACCES, "アクセスする権限がありません"},
        {ENOSPC, "ディスクの空き容量が足りません"},
        {EROFS, "読み取り専用の場所には書き込めません"},
        {ENOENT, "ファイルまたはフォルダが見つかりません"},
        {EISDIR, "ファイルではなくフォルダです"},
    };
    for (const auto& c : cases) {
        const ledger::FileError error("/book/data/202403.csv", c.error);
        const QString text = platform::FileErrorText(QStringLiteral("保存できません。"), error);
        // The expected text is the lead message, a blank line, the path, and then the Japanese
        // reason with the system's strerror text in full-width brackets.
        EXPECT_EQ(text, QStringLiteral("保存できません。\n\n/book/data/202403.csv\n%1（%2）")
                            .arg(QString::fromUtf8(c.japanese),
                                 QString::fromUtf8(std::strerror(c.error))));
    }
    // Another reason keeps the system's words alone.
    const ledger::FileError other("/x", EMFILE);
    // EMFILE has no Japanese reason, so FileErrorReason gives strerror alone.
    EXPECT_EQ(platform::FileErrorReason(other), QString::fromUtf8(std::strerror(EMFILE)));
}

}  // namespace
