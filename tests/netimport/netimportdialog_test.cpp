// NET 機能 from the main window, against the reference web service under lighttpd.

#include "netimport/netimportdialog.h"
#include "netimport/familydialog.h"
#include "netimport/netimport.h"

#include "mainwindow/fixture.h"
#include "support/webservers.h"
#include "support/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

using netimport::NetImportDialog;
using testsupport::Child;
using testsupport::TestWebService;

class NetImportTest : public testsupport::MainFormTest {
protected:
    static void SetUpTestSuite() { service = std::make_unique<TestWebService>(VANTREL_CGI); }
    static void TearDownTestSuite() { service.reset(); }

    void SetUp() override {
        MainFormTest::SetUp();
        if (!service->skipReason.empty())
            GTEST_SKIP() << service->skipReason;
        ASSERT_TRUE(service->Ready()) << service->failure;
        testsupport::WriteBytes(home / "ini.ini",
                                "[net]\r\nurl=" + service->Url() + "\r\nid=" + id + "\r\n");
    }

    // Gives the ID lines of its own, bypassing the entry form (which takes only valid ones).
    void ServiceHolds(const std::string& utf8Lines) {
        const std::string body =
            "action=add&id=" + id + "&pass=pw&date=20240101&category=a&amount=1";
        testsupport::RunCgi(VANTREL_CGI,
                            {"REQUEST_METHOD=POST", "CONTENT_LENGTH=" + std::to_string(body.size()),
                             "VANTREL_SERVICE_DATA=" + service->dataFolder().string()},
                            body);
        testsupport::WriteBytes(IdFolder() / "entries.csv", ledger::ToCp932(utf8Lines));
    }
    // The service's folder of the test's ID.
    std::filesystem::path IdFolder() const {
        std::string hex;
        for (unsigned char c : id) {
            static constexpr char kDigits[] = "0123456789abcdef";
            hex += kDigits[c >> 4];
            hex += kDigits[c & 15];
        }
        return service->dataFolder() / ("id-" + hex);
    }

    NetImportDialog& Dialog(QDialog& d) {
        d.show();  // each opening starts idle with an empty memo
        return static_cast<NetImportDialog&>(d);
    }
    static QString Memo(NetImportDialog& f) {
        return Child<QPlainTextEdit>(&f, netimport::NetImportDialog::kMemo)->toPlainText();
    }

    // A fresh ID per test, so that tests share the server but not their entries.
    std::string id = "user-" + std::to_string(reinterpret_cast<uintptr_t>(this) % 1000000);
    static std::unique_ptr<TestWebService> service;
};
std::unique_ptr<TestWebService> NetImportTest::service;

// The held entries by keyboard: one written with a listed 費目 (remembered for its 費目 text),
// one written as it stands; the one with no day stays held. The next import reads the
// remembered 費目 by itself.
TEST_F(NetImportTest, HeldEntriesAreWrittenAsTheUserDecides) {
    testsupport::WriteBytes(
        home / "netheld.dat",
        ledger::ToCp932("20240305,外食,ラーメン,900,,s:3\r\n20240230,食費,無い日,1,\r\n"
                        "20240306,ガソリン,給油,5000,\r\n"));
    ASSERT_TRUE(Start());
    QStringList reasons;
    prompts.dialogHandler = [&](QDialog& d) {
        d.show();
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        auto* grid = Child<QTableWidget>(&d, "heldgrid");
        for (int r = 0; r < grid->rowCount(); ++r)
            reasons << grid->item(r, 5)->text();
        auto* action = Child<QComboBox>(&d, "heldaction");
        grid->selectRow(0);
        action->setCurrentIndex(action->findText("費目「食費」として書き込む"));
        Child<QCheckBox>(&d, "heldremember")->setChecked(true);
        auto* apply = Child<QPushButton>(&d, "heldapply");
        apply->setFocus();
        QTest::keyClick(apply, Qt::Key_Return);
        grid->selectRow(1);  // ガソリン, now that ラーメン is written
        action->setCurrentIndex(1);
        apply->click();
        EXPECT_EQ(grid->rowCount(), 1);
        QTest::keyClick(grid, Qt::Key_Escape);
        return d.result();
    };
    Trigger(mainwindow::MainWindow::kHeldItem);
    EXPECT_EQ(reasons, (QStringList{"費目が費目リストにありません", "日付が正しくありません",
                                    "費目が費目リストにありません"}));
    EXPECT_EQ(MonthText("202403"),
              "20240305,食費,ラーメン,900,\r\n20240306,ガソリン,給油,5000,\r\n");
    EXPECT_EQ(testsupport::ReadBytes(home / "netheld.dat"),
              ledger::ToCp932("20240230,食費,無い日,1,\r\n"));
    EXPECT_EQ(testsupport::ReadBytes(home / "netmap.dat"), ledger::ToCp932("外食,食費\r\n"));
    EXPECT_NE(testsupport::ReadBytes(home / "netseen.dat").find(",s:3\r\n"), std::string::npos);
    // Remembered: the next 外食 goes to 食費 without a question.
    testsupport::WriteBytes(home / "~net.dat", ledger::ToCp932("20240307,外食,そば,700,,s:4\r\n"));
    const netimport::MergeResult merged = netimport::MergeReply(
        home / "~net.dat", form->state().book.store, form->state().book.categories, true);
    EXPECT_EQ(merged.added, 1);
    EXPECT_TRUE(merged.held.empty());
    EXPECT_NE(MonthText("202403").find("20240307,食費,そば,700,"), std::string::npos);
}

// 「その費目を支出の費目に加えて書き込む」: the chosen rows' unknown 費目 joins the list once,
// as an expense, and those rows are written with it; a row with no day stays held.
TEST_F(NetImportTest, AHeldEntrysCategoryCanBeAddedToTheList) {
    testsupport::WriteBytes(home / "netheld.dat",
                            ledger::ToCp932("20240306,ガソリン,給油,5000,,s:1\r\n"
                                            "20240230,ガソリン,無い日,1,\r\n"
                                            "20240307,ガソリン,給油,4000,,s:2\r\n"));
    ASSERT_TRUE(Start());
    const int listed = form->state().book.categories.size();
    prompts.dialogHandler = [&](QDialog& d) {
        auto* grid = Child<QTableWidget>(&d, "heldgrid");
        grid->selectAll();
        auto* action = Child<QComboBox>(&d, "heldaction");
        action->setCurrentIndex(action->findText("その費目を支出の費目に加えて書き込む"));
        Child<QPushButton>(&d, "heldapply")->click();
        EXPECT_EQ(grid->rowCount(), 1);
        return QDialog::Accepted;
    };
    Trigger(mainwindow::MainWindow::kHeldItem);
    const ledger::CategoryList& categories = form->state().book.categories;
    ASSERT_EQ(categories.size(), listed + 1);
    EXPECT_EQ(categories.Name(listed), ledger::ToCp932("ガソリン"));
    EXPECT_FALSE(categories.IsIncome(listed));
    EXPECT_EQ(ledger::CategoryList::Load(home / "setting.dat").size(), listed + 1);
    EXPECT_EQ(MonthText("202403"),
              "20240306,ガソリン,給油,5000,\r\n20240307,ガソリン,給油,4000,\r\n");
    EXPECT_EQ(testsupport::ReadBytes(home / "netheld.dat"),
              ledger::ToCp932("20240230,ガソリン,無い日,1,\r\n"));
    EXPECT_TRUE(prompts.shown.empty());
}

// An entry a kill left on its way into a month file is settled at start, before the page
// can change that file: here its write had happened, so it counts as in the book.
TEST_F(NetImportTest, EntriesLeftOnTheirWayAreSettledAtStart) {
    WriteMonth("202403", {"20240305,食費,パン,300,"});
    testsupport::WriteBytes(home / "netseen.dat", "P,202403,0000000000000000,s:7\r\n");
    ASSERT_TRUE(Start());
    const std::string seen = testsupport::ReadBytes(home / "netseen.dat");
    EXPECT_TRUE(seen.starts_with("S,20240305,s:7\r\n")) << seen;
}

TEST_F(NetImportTest, CheckShowsTheReplyThenImportMergesItIntoEachMonthOnce) {
    ServiceHolds(
        "20240305,食費,パン,300,\r\n"
        "20240410,給料,四月分,250000,振込\r\n"
        "20040230,食費,無い日,1,\r\n"
        "20240305,不明費目,知らない費目,200,\r\n"
        "20240305,食費,半端,1.5,\r\n");
    WriteMonth("202403", {"20240305,食費,朝,100,"});
    ASSERT_TRUE(Start());
    EditCell(1 - 1, mainwindow::DayModel::kMemo, QStringLiteral("画面で入力"));

    QString shown;
    prompts.dialogHandler = [&](QDialog& d) {
        NetImportDialog& f = Dialog(d);
        EXPECT_FALSE(
            Child<QPushButton>(&f, netimport::NetImportDialog::kImportButton)->isEnabled());
        EXPECT_EQ(Child<QLineEdit>(&f, netimport::NetImportDialog::kUrl)->text(),
                  QString::fromStdString(service->Url()));
        EXPECT_EQ(Child<QLineEdit>(&f, netimport::NetImportDialog::kId)->text(),
                  QString::fromStdString(id));
        Child<QLineEdit>(&f, netimport::NetImportDialog::kPassword)->setText(QStringLiteral("pw"));
        Child<QPushButton>(&f, netimport::NetImportDialog::kCheckButton)->click();
        shown = Memo(f);
        EXPECT_TRUE(Child<QPushButton>(&f, netimport::NetImportDialog::kImportButton)->isEnabled());
        EXPECT_TRUE(Child<QPushButton>(&f, netimport::NetImportDialog::kCheckButton)->isEnabled());
        Child<QPushButton>(&f, netimport::NetImportDialog::kImportButton)->click();
        return QDialog::Accepted;
    };
    Trigger(mainwindow::MainWindow::kNetItem);
    // What could not be written as it stands is held and listed; then the counts.
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_TRUE(prompts.shown[0].text.startsWith(
        "次のデータは、そのままでは家計簿に書けないため保留しました（3 件）。\n"
        "20040230,食費,無い日,1,（日付が正しくありません）\n"
        "20240305,不明費目,知らない費目,200,（費目が費目リストにありません）\n"
        "20240305,食費,半端,1.5,（金額が整数ではありません）"))
        << prompts.shown[0].text.toStdString();
    EXPECT_EQ(prompts.shown[1].text, "家計簿に加えました（2 件）。\n3 件は保留しました。");
    EXPECT_EQ(testsupport::ReadBytes(home / "netheld.dat"),
              ledger::ToCp932("20040230,食費,無い日,1,\r\n20240305,不明費目,知らない費目,200,\r\n"
                              "20240305,食費,半端,1.5,\r\n"));
    EXPECT_EQ(shown,
              "20240305,食費,パン,300,\n20240410,給料,四月分,250000,振込\n"
              "20040230,食費,無い日,1,\n20240305,不明費目,知らない費目,200,\n"
              "20240305,食費,半端,1.5,\n---\n以上のデータでよろしいですか？\n"
              "よろしければ下の「データ取り込みボタン」を押してください。\n"
              "取り込んだデータは、サーバから削除されます。");
    // The page's edit was saved first; the valid entries went into their own months.
    EXPECT_EQ(MonthText("202403"),
              "20240305,食費,朝,100,画面で入力\r\n20240305,食費,パン,300,\r\n");
    EXPECT_EQ(MonthText("202404"), "20240410,給料,四月分,250000,振込\r\n");
    // The page shows the imported entry with its balance.
    EXPECT_EQ(model().rowCount(), 2);
    EXPECT_EQ(Cell(1, mainwindow::DayModel::kDescription), QStringLiteral("パン"));
    EXPECT_EQ(LabelText("Labelday"), QStringLiteral("今日の収支 ▲ ¥400"));

    // The service forgot what it returned: a second check finds nothing.
    prompts.dialogHandler = [&](QDialog& d) {
        NetImportDialog& f = Dialog(d);
        EXPECT_EQ(Child<QLineEdit>(&f, netimport::NetImportDialog::kPassword)->text(),
                  QStringLiteral("pw"));  // kept while the program runs
        Child<QPushButton>(&f, netimport::NetImportDialog::kCheckButton)->click();
        shown = Memo(f);
        EXPECT_FALSE(
            Child<QPushButton>(&f, netimport::NetImportDialog::kImportButton)->isEnabled());
        Child<QPushButton>(&f, netimport::NetImportDialog::kCancelButton)->click();
        return QDialog::Rejected;
    };
    Trigger(mainwindow::MainWindow::kNetItem);
    EXPECT_EQ(shown, QStringLiteral("データはありません。"));
    EXPECT_EQ(MonthText("202404"), "20240410,給料,四月分,250000,振込\r\n");

    // The settings went back to ini.ini; the password never did.
    const std::string ini = testsupport::ReadBytes(home / "ini.ini");
    EXPECT_NE(ini.find("url=" + service->Url()), std::string::npos);
    EXPECT_NE(ini.find("id=" + id), std::string::npos);
    EXPECT_NE(ini.find("proxyport="), std::string::npos);
    EXPECT_EQ(ini.find("pw"), std::string::npos);
    // The reply file lies in the program folder.
    EXPECT_TRUE(std::filesystem::exists(home / "~net.dat"));
}

// After a fetch the phones are told the book's categories with their presets, and this
// month's budget left only once the user allows it; the choice is kept.
TEST_F(NetImportTest, TheFetchTellsThePhonesTheCategoriesAndTheBudgetLeftWhenAllowed) {
    ServiceHolds("");
    ledger::BudgetBook budgets;
    budgets.SetMonthly(ledger::ToCp932("食費"), "30000");
    budgets.Save(home / "budget.dat");
    WriteMonth("202403", {"20240305,食費,朝,1200,"});
    ASSERT_TRUE(Start());
    for (const bool share : {false, true}) {
        prompts.dialogHandler = [&](QDialog& d) {
            NetImportDialog& f = Dialog(d);
            Child<QLineEdit>(&f, netimport::NetImportDialog::kPassword)->setText("pw");
            Child<QCheckBox>(&f, netimport::NetImportDialog::kShareBudget)->setChecked(share);
            Child<QPushButton>(&f, netimport::NetImportDialog::kCheckButton)->click();
            Child<QPushButton>(&f, netimport::NetImportDialog::kCancelButton)->click();
            return QDialog::Rejected;
        };
        Trigger(mainwindow::MainWindow::kNetItem);
        const std::string catalog =
            ledger::FromCp932(testsupport::ReadBytes(IdFolder() / "catalog"));
        EXPECT_EQ(catalog.substr(0, catalog.find("\r\n")),
                  share ? "category,食費,0,28800,スーパー,コンビニ,外食,パン屋,お弁当,飲み物"
                        : "category,食費,0,,スーパー,コンビニ,外食,パン屋,お弁当,飲み物");
        EXPECT_NE(catalog.find("category,給料,1,"), std::string::npos);
        EXPECT_NE(catalog.find("\r\nicon,食費,iVBORw0KGgo"), std::string::npos);  // a PNG
    }
    EXPECT_NE(testsupport::ReadBytes(home / "ini.ini").find("budget=1"), std::string::npos);
}

// 家族の電話 lists who records from a phone; Delete takes one out after a question, and
// that phone's session ends while the other's goes on. A wrong password is told, not listed.
TEST_F(NetImportTest, FamilyListsTheMembersAndRemovingOneSignsTheirPhoneOut) {
    ServiceHolds("");
    const auto cgi = [&](const std::string& method, const std::string& body,
                         const std::string& cookie = {}) {
        return testsupport::RunCgi(
            VANTREL_CGI,
            {"REQUEST_METHOD=" + method, "CONTENT_LENGTH=" + std::to_string(body.size()),
             "QUERY_STRING=" + (method == "GET" ? body : std::string()), "HTTP_COOKIE=" + cookie,
             "VANTREL_SERVICE_DATA=" + service->dataFolder().string()},
            method == "GET" ? std::string() : body);
    };
    const auto join = [&](const std::string& member) {
        const std::string reply =
            cgi("POST", "action=join&id=" + id + "&pass=pw&member=" + member + "&memberpass=m");
        const size_t at = reply.find("vantrel=");
        return at == std::string::npos ? std::string() : reply.substr(at, reply.find(';', at) - at);
    };
    const std::string hanako = join("%E8%8A%B1%E5%AD%90");  // 花子
    const std::string taro = join("%E5%A4%AA%E9%83%8E");    // 太郎
    ASSERT_FALSE(hanako.empty());
    ASSERT_FALSE(taro.empty());
    ASSERT_TRUE(Start());

    QStringList before, after;
    prompts.dialogHandler = [&](QDialog& d) {
        if (d.objectName() == NetImportDialog::kFamilyWindow) {
            d.show();
            d.activateWindow();
            auto* list = Child<QListWidget>(&d, netimport::FamilyDialog::kList);
            for (int k = 0; k < list->count(); ++k)
                before << list->item(k)->text();
            EXPECT_EQ(list->currentRow(), 0);
            // The keys start on the names (the window's focus, whichever window the
            // offscreen platform keeps active).
            EXPECT_EQ(d.focusWidget(), list);
            prompts.answers = {platform::Prompts::Answer::No, platform::Prompts::Answer::Yes};
            QTest::keyClick(list, Qt::Key_Delete);  // answered No: nothing happens
            EXPECT_EQ(list->count(), 2);
            QTest::keyClick(list, Qt::Key_Delete);
            for (int k = 0; k < list->count(); ++k)
                after << list->item(k)->text();
            return QDialog::Accepted;
        }
        NetImportDialog& f = Dialog(d);
        auto* password = Child<QLineEdit>(&f, NetImportDialog::kPassword);
        password->setText("wrong");
        Child<QPushButton>(&f, NetImportDialog::kFamilyButton)->click();
        password->setText("pw");
        Child<QPushButton>(&f, NetImportDialog::kFamilyButton)->click();
        return QDialog::Rejected;
    };
    Trigger(mainwindow::MainWindow::kNetItem);
    EXPECT_EQ(before, (QStringList{"花子", "太郎"}));
    EXPECT_EQ(after, QStringList{"太郎"});
    ASSERT_GE(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("ID かパスワードが違います。"));
    EXPECT_NE(cgi("GET", "action=catalog", hanako).find("Status: 401"), std::string::npos);
    EXPECT_NE(cgi("GET", "action=catalog", taro).find("Status: 200"), std::string::npos);
}

TEST_F(NetImportTest, CancelAbortsARunningRequestThenClosesAndTheSettingsAreKept) {
    ASSERT_TRUE(Start());
    QString afterAbort;
    bool openAfterAbort = false;
    prompts.dialogHandler = [&](QDialog& d) {
        NetImportDialog& f = Dialog(d);
        Child<QLineEdit>(&f, netimport::NetImportDialog::kUrl)
            ->setText(QString::fromStdString(service->Url() + "?action=wait&seconds=8&x="));
        Child<QLineEdit>(&f, netimport::NetImportDialog::kProxy)->setText(QString());
        QTimer::singleShot(300, Child<QPushButton>(&f, netimport::NetImportDialog::kCancelButton),
                           &QPushButton::click);
        Child<QPushButton>(&f, netimport::NetImportDialog::kCheckButton)->click();
        afterAbort = Memo(f);
        openAfterAbort = f.isVisible();
        EXPECT_TRUE(Child<QPushButton>(&f, netimport::NetImportDialog::kCheckButton)->isEnabled());
        EXPECT_FALSE(
            Child<QPushButton>(&f, netimport::NetImportDialog::kImportButton)->isEnabled());
        Child<QPushButton>(&f, netimport::NetImportDialog::kCancelButton)->click();
        EXPECT_FALSE(f.isVisible());
        return QDialog::Rejected;
    };
    Trigger(mainwindow::MainWindow::kNetItem);
    EXPECT_TRUE(afterAbort.startsWith(QStringLiteral("Failed : Connection aborted on request (")))
        << afterAbort.toStdString();
    EXPECT_TRUE(openAfterAbort);
    const std::string ini = testsupport::ReadBytes(home / "ini.ini");
    EXPECT_NE(ini.find("action=wait"), std::string::npos);  // written back after cancel
}

TEST_F(NetImportTest, AFailedImportStillClosesMergesNothingItDidNotGetAndSaysSo) {
    WriteMonth("202403", {"20240305,食費,朝,100,"});
    ASSERT_TRUE(Start());
    prompts.dialogHandler = [&](QDialog& d) {
        NetImportDialog& f = Dialog(d);
        Child<QLineEdit>(&f, netimport::NetImportDialog::kPassword)
            ->setText(QStringLiteral("wrong"));
        Child<QPushButton>(&f, netimport::NetImportDialog::kImportButton)
            ->setEnabled(true);  // as after an earlier check
        Child<QPushButton>(&f, netimport::NetImportDialog::kImportButton)->click();
        return QDialog::Accepted;
    };
    Trigger(mainwindow::MainWindow::kNetItem);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(prompts.shown[0].text.contains(QStringLiteral("Failed : 403 Forbidden")))
        << prompts.shown[0].text.toStdString();
    EXPECT_EQ(MonthText("202403"), "20240305,食費,朝,100,\r\n");
}

TEST_F(NetImportTest, AReplyFileThatCannotBeMadeIsReportedAndTheDialogStaysOpen) {
    ASSERT_TRUE(Start());
    std::filesystem::create_directory(home / "~net.dat");  // a folder where the file goes
    bool stayedOpen = false;
    QString memo = QStringLiteral("unchanged");
    prompts.dialogHandler = [&](QDialog& d) {
        NetImportDialog& f = Dialog(d);
        Child<QLineEdit>(&f, netimport::NetImportDialog::kPassword)->setText(QStringLiteral("pw"));
        Child<QPushButton>(&f, netimport::NetImportDialog::kImportButton)->setEnabled(true);
        Child<QPushButton>(&f, netimport::NetImportDialog::kImportButton)->click();
        stayedOpen = f.isVisible();
        memo = Memo(f);
        f.hide();
        return QDialog::Rejected;
    };
    Trigger(mainwindow::MainWindow::kNetItem);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(memo, QString());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(prompts.shown[0].text.contains(QStringLiteral("~net.dat")));
}

TEST_F(NetImportTest, AnIdWithNoShiftJisFormIsRefusedAndNothingIsSentOrMerged) {
    ServiceHolds("20240305,食費,パン,300,\r\n");
    ASSERT_TRUE(Start());
    // An earlier check left a reply behind: it must not be imported by a request never sent.
    testsupport::WriteBytes(home / "~net.dat", ledger::ToCp932("20240305,食費,古い返答,1,\r\n"));
    bool stayedOpen = false;
    prompts.dialogHandler = [&](QDialog& d) {
        NetImportDialog& f = Dialog(d);
        Child<QLineEdit>(&f, netimport::NetImportDialog::kId)
            ->setText(QStringLiteral("me\U0001F600"));
        Child<QLineEdit>(&f, netimport::NetImportDialog::kPassword)->setText(QStringLiteral("pw"));
        Child<QPushButton>(&f, netimport::NetImportDialog::kImportButton)->setEnabled(true);
        Child<QPushButton>(&f, netimport::NetImportDialog::kImportButton)->click();
        stayedOpen = f.isVisible();
        f.hide();
        return QDialog::Rejected;
    };
    Trigger(mainwindow::MainWindow::kNetItem);
    EXPECT_TRUE(stayedOpen);
    ASSERT_FALSE(prompts.shown.empty());
    EXPECT_TRUE(prompts.shown[0].text.contains(QStringLiteral("Shift-JIS")));
    EXPECT_EQ(MonthText("202403").find("古い返答"), std::string::npos);
    EXPECT_EQ(model().rowCount(), 1);
    EXPECT_TRUE(model().IsRowEmpty(0));
    EXPECT_EQ(service->Queries().find("id=me"), std::string::npos);
}

TEST_F(NetImportTest, DefaultPutsTheServiceAddressAndAMissingUrlKeyGivesItToo) {
    testsupport::WriteBytes(home / "ini.ini", "[net]\r\nid=x\r\n");
    ASSERT_TRUE(Start());
    prompts.dialogHandler = [&](QDialog& d) {
        NetImportDialog& f = Dialog(d);
        EXPECT_TRUE(Child<QLineEdit>(&f, netimport::NetImportDialog::kUrl)
                        ->text()
                        .endsWith(QStringLiteral("/vantrel.cgi")));
        Child<QLineEdit>(&f, netimport::NetImportDialog::kUrl)
            ->setText(QStringLiteral("http://elsewhere/"));
        Child<QPushButton>(&f, netimport::NetImportDialog::kDefaultButton)->click();
        EXPECT_TRUE(Child<QLineEdit>(&f, netimport::NetImportDialog::kUrl)
                        ->text()
                        .endsWith(QStringLiteral("/vantrel.cgi")));
        Child<QPushButton>(&f, netimport::NetImportDialog::kCancelButton)->click();
        return QDialog::Rejected;
    };
    Trigger(mainwindow::MainWindow::kNetItem);
    EXPECT_EQ(prompts.dialogsRun, 1);
}

}  // namespace

namespace {

// A reply the program did not live to merge (killed after the transfer) is offered once the
// window is up, before anything else, and merged without doubling what is already there.
TEST_F(NetImportTest, AReplyLeftUnmergedIsOfferedAtStartAndMergedOnce) {
    WriteMonth("202403", {"20240305,食費,パン,300,"});
    testsupport::WriteBytes(
        home / "~net.dat",
        ledger::ToCp932("20240305,食費,パン,300,\r\n20240306,食費,牛乳,180,\r\n"));
    testsupport::WriteBytes(home / "~net.pending", "unmerged\r\n");
    ASSERT_TRUE(Start());
    QCoreApplication::processEvents();
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_TRUE(prompts.shown[0].text.contains(QStringLiteral("家計簿に加えますか")));
    EXPECT_TRUE(prompts.shown[1].text.contains(QStringLiteral("（1 件）")))
        << prompts.shown[1].text.toStdString();
    EXPECT_EQ(MonthText("202403"), "20240305,食費,パン,300,\r\n20240306,食費,牛乳,180,\r\n");
    EXPECT_FALSE(std::filesystem::exists(home / "~net.pending"));
}

// Said no to, the reply stays owed, and NET機能 asks again before it would write over it.
TEST_F(NetImportTest, AnUnmergedReplyIsNeverWrittenOver) {
    const std::string reply = ledger::ToCp932("20240306,食費,牛乳,180,\r\n");
    testsupport::WriteBytes(home / "~net.dat", reply);
    testsupport::WriteBytes(home / "~net.pending", "unmerged\r\n");
    prompts.answers = {platform::Prompts::Answer::No, platform::Prompts::Answer::No};
    ASSERT_TRUE(Start());
    QCoreApplication::processEvents();
    Trigger(mainwindow::MainWindow::kNetItem);
    EXPECT_EQ(prompts.dialogsRun, 0);
    ASSERT_EQ(prompts.shown.size(), 3u);
    EXPECT_TRUE(prompts.shown[2].text.contains(QStringLiteral("新しいデータは受信しません")));
    EXPECT_EQ(testsupport::ReadBytes(home / "~net.dat"), reply);
    EXPECT_TRUE(std::filesystem::exists(home / "~net.pending"));
}

// An import that broke off after the service had sent and forgotten its entries: the next
// start merges what arrived, and the next データ取り込み fetches the whole batch again.
TEST_F(NetImportTest, AnImportThatBrokeOffFetchesTheLastBatchAgain) {
    ServiceHolds("20240305,食費,パン,300,\r\n20240306,食費,牛乳,180,\r\n");
    const std::string sent = testsupport::RunCgi(
        VANTREL_CGI,
        {"REQUEST_METHOD=GET", "QUERY_STRING=action=get&id=" + id + "&pass=pw&remove=1",
         "VANTREL_SERVICE_DATA=" + service->dataFolder().string()});
    ASSERT_NE(sent.find("20240306"), std::string::npos);
    // What arrived before the break: the first line and half of the second.
    testsupport::WriteBytes(home / "~net.dat",
                            ledger::ToCp932("20240305,食費,パン,300,\r\n2024030"));
    testsupport::WriteBytes(home / "~net.pending", "broken\r\n");
    ASSERT_TRUE(Start());
    QCoreApplication::processEvents();
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_TRUE(prompts.shown[1].text.contains(QStringLiteral("受け取り直します")));
    EXPECT_EQ(MonthText("202403"), "20240305,食費,パン,300,\r\n");

    prompts.shown.clear();
    QString memo;
    prompts.dialogHandler = [&](QDialog& d) {
        NetImportDialog& f = Dialog(d);
        memo = Memo(f);
        EXPECT_TRUE(Child<QPushButton>(&f, netimport::NetImportDialog::kImportButton)->isEnabled());
        Child<QLineEdit>(&f, netimport::NetImportDialog::kPassword)->setText(QStringLiteral("pw"));
        Child<QPushButton>(&f, netimport::NetImportDialog::kImportButton)->click();
        return QDialog::Accepted;
    };
    Trigger(mainwindow::MainWindow::kNetItem);
    EXPECT_TRUE(memo.contains(QStringLiteral("途中で終わりました")));
    EXPECT_NE(service->Queries().find("POST-BODY action=resend&id=" + id), std::string::npos);
    // The password went in the body: no URL the server saw carries it.
    EXPECT_EQ(service->Queries().find("pass="), std::string::npos) << service->Queries();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(prompts.shown[0].text.contains(QStringLiteral("（1 件）")))
        << prompts.shown[0].text.toStdString();
    EXPECT_EQ(MonthText("202403"), "20240305,食費,パン,300,\r\n20240306,食費,牛乳,180,\r\n");
    EXPECT_FALSE(std::filesystem::exists(home / "~net.pending"));
}

// A service of the first protocol knows `get` only as a GET with the password in the query: a
// POST of it is a request it does not know (400). The import asks once by POST, then the
// older way, and merges the five-field lines that service sends. The service here is a small
// Python server that answers as such a service does and notes each request.
TEST_F(NetImportTest, AnOlderServiceThatRefusesThePostIsAskedByGet) {
    const std::string python = "/usr/bin/python3";
    if (!std::filesystem::exists(python))
        GTEST_SKIP() << "python3 is not installed (tools/setup --test installs it)";
    testsupport::TempDir scratch;
    const std::filesystem::path log = scratch / "older.log";
    const std::filesystem::path script = scratch / "older.py";
    testsupport::WriteBytes(script, R"(import http.server, sys
log = open(sys.argv[2], "a")
class Older(http.server.BaseHTTPRequestHandler):
    def answer(self, status, body):
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=Shift_JIS")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", 0)))
        log.write("POST " + self.path + "\n"); log.flush()
        self.answer(400, b"unknown request")
    def do_GET(self):
        log.write("GET " + self.path + "\n"); log.flush()
        if "action=get" in self.path and "pass=pw" in self.path:
            self.answer(200, b"20240305,\x90H\x94\xef,\x83p\x83\x93,300,\r\n")
        else:
            self.answer(403, b"forbidden")
    def log_message(self, *args):
        pass
http.server.HTTPServer(("127.0.0.1", int(sys.argv[1])), Older).serve_forever()
)");
    const int port = testsupport::FreePort();
    testsupport::ServerProcess older;
    ASSERT_TRUE(older.Start({python, script.string(), std::to_string(port), log.string()}, {port}));
    testsupport::WriteBytes(home / "ini.ini",
                            "[net]\r\nurl=http://127.0.0.1:" + std::to_string(port) +
                                "/cgi-bin/vantrel.cgi\r\nid=old\r\n");
    ASSERT_TRUE(Start());
    prompts.dialogHandler = [&](QDialog& d) {
        NetImportDialog& f = Dialog(d);
        Child<QLineEdit>(&f, netimport::NetImportDialog::kPassword)->setText(QStringLiteral("pw"));
        Child<QPushButton>(&f, netimport::NetImportDialog::kImportButton)->setEnabled(true);
        Child<QPushButton>(&f, netimport::NetImportDialog::kImportButton)->click();
        return QDialog::Accepted;
    };
    Trigger(mainwindow::MainWindow::kNetItem);
    EXPECT_EQ(MonthText("202403"), "20240305,食費,パン,300,\r\n");
    const std::string asked = testsupport::ReadBytes(log);
    EXPECT_TRUE(
        asked.starts_with("POST /cgi-bin/vantrel.cgi\nGET /cgi-bin/vantrel.cgi?action=get&"))
        << asked;
    EXPECT_NE(asked.find("pass=pw"), std::string::npos) << asked;
}

}  // namespace
