/*
 * Shows the entries the held file keeps, lets the user pick rows and one 扱い for them, and passes
 * that choice to ResolveHeld. Fill reads the held entries into held_ and rebuilds the table and
 * the 扱い list. Apply turns the selection into one HeldDecision per held_ position, first adding
 * missing 費目 through AddTheirCategories when asked, then resolves and calls Fill again. Table row
 * r, held_[r] and decisions[r] therefore describe the same reading. written_ adds up across every
 * 決定 until the dialog closes, and ReviewHeldEntries returns it.
 */
#include "netimport/heldentriesdialog.h"

#include "ledger/fileerror.h"
#include "platform/dialogkeys.h"
#include "platform/errortext.h"
#include "platform/objectnames.h"
#include "platform/prompts.h"
#include "platform/textcodec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace netimport {
namespace {
// The choices of 扱い, in this order, then one per category of the list.
enum Action { kKeep, kAsIs, kAddExpense, kAddIncome, kFirstListed };
}  // namespace

HeldEntriesDialog::HeldEntriesDialog(const ledger::MonthStore& store,
                                     const ledger::CategoryList& categories,
                                     std::filesystem::path replyFile, AddCategory addCategory,
                                     platform::Prompts& prompts, QWidget* parent)
    : QDialog(parent),
      store_(store),
      categories_(categories),
      replyFile_(std::move(replyFile)),
      addCategory_(std::move(addCategory)),
      prompts_(prompts) {
    setWindowTitle(QStringLiteral("保留データ"));
    caption_ = new QLabel(this);
    caption_->setWordWrap(true);
    table_ = new QTableWidget(this);
    table_->setColumnCount(6);
    table_->setHorizontalHeaderLabels({QStringLiteral("日付"), QStringLiteral("費目"),
                                       QStringLiteral("摘要"), QStringLiteral("金額"),
                                       QStringLiteral("メモ"), QStringLiteral("理由")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setTabKeyNavigation(false);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setAccessibleName(QStringLiteral("保留中のデータ"));
    auto* actionLabel = new QLabel(QStringLiteral("扱い(&A)"), this);
    action_ = new QComboBox(this);
    actionLabel->setBuddy(action_);
    action_->setAccessibleName(QStringLiteral("扱い"));
    remember_ = new QCheckBox(QStringLiteral("同じ費目名は次から同じ費目にする(&R)"), this);
    apply_ = new QPushButton(QStringLiteral("決定"), this);
    close_ = new QPushButton(QStringLiteral("閉じる"), this);
    // Neither button becomes the default when focused, so pressing Enter in the table or the list
    // does not start 決定.
    apply_->setAutoDefault(false);
    close_->setAutoDefault(false);

    auto* choice = new QHBoxLayout;
    choice->addWidget(actionLabel);
    choice->addWidget(action_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(remember_);
    buttons->addStretch(1);
    buttons->addWidget(apply_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption_);
    layout->addWidget(table_, 1);
    layout->addLayout(choice);
    layout->addLayout(buttons);
    resize(720, 420);

    platform::NameControls({
        {caption_, "heldcaption"},
        {table_, "heldgrid"},
        {action_, "heldaction"},
        {remember_, "heldremember"},
        {apply_, "heldapply"},
        {close_, "heldclose"},
    });
    connect(apply_, &QPushButton::clicked, this, &HeldEntriesDialog::Apply);
    // Closing is an accept, never a reject; ReviewHeldEntries reads the outcome from written(),
    // not from the dialog's result.
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    connect(action_, &QComboBox::currentIndexChanged, this,
            [this](int index) { remember_->setEnabled(index >= kFirstListed); });
    platform::DialogKeys::On(*this).Escape([this] { accept(); });
}

bool HeldEntriesDialog::Fill() {
    try {
        // held_ is replaced only when the read succeeds; on failure the table keeps its old rows
        // and false is returned.
        held_ = ReadHeld(replyFile_, categories_);
    } catch (const ledger::FileError& e) {
        prompts_.Error(this,
                       platform::FileErrorText(QStringLiteral("保留データを読めません。"), e));
        return false;
    }
    // The row count is held_.size(), so row r stays matched with held_[r], which Apply and
    // AddTheirCategories index by row.
    table_->clearContents();
    table_->setRowCount(static_cast<int>(held_.size()));
    for (int r = 0; r < table_->rowCount(); ++r) {
        const HeldEntry& e = held_[static_cast<size_t>(r)];
        // Columns 0 to 4 hold the five CP932 fields; the reason in column 5 is UTF-8, hence its
        // different conversion.
        for (int c = 0; c < 5; ++c)
            table_->setItem(r, c, new QTableWidgetItem(platform::FromCp932(e.fields[c])));
        table_->setItem(r, 5, new QTableWidgetItem(QString::fromStdString(e.reason)));
    }
    table_->resizeColumnsToContents();
    caption_->setText(
        held_.empty()
            ? QStringLiteral("保留中のデータはありません。")
            : QStringLiteral("NET機能で受け取ったデータのうち、そのままでは家計簿に書けなかった"
                             "ものです（%1 件）。行を選び、扱いを選んで「決定」を押してください。")
                  .arg(held_.size()));
    // The list is rebuilt on each Fill so that a 費目 just added shows up. Item kFirstListed + k is
    // list position k: with four fixed choices, item 6 writes with the list's third 費目 (position
    // 2).
    action_->clear();
    action_->addItem(QStringLiteral("保留のまま"));
    action_->addItem(QStringLiteral("そのまま書き込む（合計には入りません）"));
    action_->addItem(QStringLiteral("その費目を支出の費目に加えて書き込む"));
    action_->addItem(QStringLiteral("その費目を収入の費目に加えて書き込む"));
    for (const std::string& name : categories_.Names())
        action_->addItem(QStringLiteral("費目「%1」として書き込む").arg(platform::FromCp932(name)));
    // With entries shown, the first list 費目 is preselected and row 0 selected, so 決定 works at
    // once; with none, 保留のまま is chosen and 決定 is disabled.
    action_->setCurrentIndex(held_.empty() ? kKeep : kFirstListed);
    apply_->setEnabled(!held_.empty());
    if (!held_.empty()) {
        table_->selectRow(0);
        table_->setFocus();
    }
    return true;
}

void HeldEntriesDialog::Apply() {
    // A set gives each chosen row once and in ascending order, whatever order the user selected
    // them in.
    std::set<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        rows.insert(index.row());
    if (rows.empty())
        return;
    const int action = action_->currentIndex();
    std::vector<HeldDecision> decisions;
    // The add choices go through AddTheirCategories, which returns empty after telling the user
    // why; then nothing is resolved.
    if (action == kAddExpense || action == kAddIncome) {
        decisions = AddTheirCategories(rows, action == kAddIncome);
        if (decisions.empty())
            return;
    } else {
        // chosen stays Keep for 保留のまま; for a list item, the 費目 position is the combo index less
        // kFirstListed.
        HeldDecision chosen;
        if (action == kAsIs) {
            chosen.kind = HeldDecision::Kind::WriteAsIs;
        } else if (action >= kFirstListed) {
            chosen.kind = HeldDecision::Kind::MapTo;
            chosen.category = action - kFirstListed;
            chosen.remember = remember_->isChecked();
        }
        // One decision per held_ position, Keep by default, so only the selected rows change;
        // ResolveHeld reads decisions in step with held_.
        decisions.resize(held_.size());
        for (int row : rows)
            decisions[static_cast<size_t>(row)] = chosen;
    }
    try {
        const HeldOutcome outcome = ResolveHeld(replyFile_, store_, categories_, held_, decisions);
        // written_ grows even when some entries failed; only the first failure is shown, and the
        // failed ones stay held.
        written_ += outcome.written;
        if (!outcome.failures.empty()) {
            prompts_.Error(this,
                           QStringLiteral("書き込めなかったデータがあります。保留のままです。\n") +
                               QString::fromStdString(outcome.failures.front()));
        }
    } catch (const ledger::FileError& e) {
        prompts_.Error(this,
                       platform::FileErrorText(QStringLiteral("保留データを保存できません。"), e));
    }
    // Fill runs after success and failure alike, so the table shows what is still held.
    Fill();
}

std::vector<HeldDecision> HeldEntriesDialog::AddTheirCategories(const std::set<int>& rows,
                                                                bool income) {
    // Only an entry whose day exists can be written; its 費目 is added once, however many
    // chosen rows carry it, and a 費目 listed already (say, added a moment ago) is not added.
    std::vector<std::string> names;
    for (int row : rows) {
        const HeldEntry& e = held_[static_cast<size_t>(row)];
        const std::string& name = e.fields[1];
        if (e.canWriteAsIs && !name.empty() && categories_.CategoryIndex(name) < 0 &&
            std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    if (names.empty()) {
        prompts_.Message(this, QStringLiteral("保留データ"),
                         QStringLiteral("選んだ行には、費目リストに加える費目がありません。"),
                         platform::Prompts::Icon::Information, platform::Prompts::Buttons::Ok);
        return {};
    }
    for (const std::string& name : names) {
        // The first failure stops the loop and no decisions are returned, so nothing is written;
        // nothing here removes a 費目 added before it.
        if (std::optional<QString> failure = addCategory_(name, income)) {
            prompts_.Error(this, *failure);
            return {};
        }
    }
    std::vector<HeldDecision> decisions(held_.size());
    for (int row : rows) {
        const HeldEntry& e = held_[static_cast<size_t>(row)];
        // Looked up again after the additions; a row whose 費目 is still not found, or whose date is
        // not a day, stays Keep.
        const int listed = categories_.CategoryIndex(e.fields[1]);
        if (!e.canWriteAsIs || listed < 0)
            continue;
        decisions[static_cast<size_t>(row)].kind = HeldDecision::Kind::MapTo;
        decisions[static_cast<size_t>(row)].category = listed;
    }
    return decisions;
}

int ReviewHeldEntries(QWidget& window, const ledger::MonthStore& store,
                      const ledger::CategoryList& categories,
                      const std::filesystem::path& replyFile, AddCategory addCategory,
                      platform::Prompts& prompts) {
    HeldEntriesDialog dialog(store, categories, replyFile, std::move(addCategory), prompts,
                             &window);
    dialog.setObjectName(QStringLiteral("heldform"));
    // When Fill fails the user has already been told, the dialog is never shown, and 0 is
    // returned.
    if (!dialog.Fill())
        return 0;
    prompts.RunDialog(dialog);
    return dialog.written();
}

}  // namespace netimport
