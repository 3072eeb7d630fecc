/*
 * Checks the undo journal that a MonthStore keeps beside its month CSV files: each save records a
 * step, and the journal is reloaded from its file to see what a new run would find. Open builds a
 * journal with UndoJournal::Load and gives the same shared object to the store with SetJournal, so
 * later saves go into that object. Step follows the window's order: pick the step, CheckStep it,
 * mark it in the journal, then ApplyStep. The cases cover labels, a multi-month import, days
 * changed outside the journal, the step cap, unknown lines and headers, torn records and a journal
 * that cannot be written.
 */
#include "ledger/undojournal.h"
#include "ledger/cp932.h"
#include "ledger/fileerror.h"
#include "ledger/monthfile.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using ledger::Date;
using ledger::DayRow;
using ledger::MonthStore;
using ledger::ToCp932;
using ledger::UndoJournal;

namespace {

// Member order matters: data and journalFile are built from dir, and store from data, so each must
// stay declared after what it uses.
class UndoTest : public testing::Test {
protected:
    testsupport::TempDir dir;
    std::filesystem::path data = dir / "data";
    std::filesystem::path journalFile = dir / "undo.dat";
    MonthStore store{data};
    // A shared_ptr because the store is handed the same object through SetJournal, so the test and
    // the store read and record one journal.
    std::shared_ptr<UndoJournal> journal;

    void SetUp() override {
        std::filesystem::create_directories(data);
        Open();
    }
    // The journal as a new run reads it from the file.
    void Open() {
        // Replaces the in-memory journal with one read back from disk, so any check after Open
        // sees only what was written to the file.
        journal = std::make_shared<UndoJournal>(UndoJournal::Load(journalFile));
        store.SetJournal(journal);
    }
    // Raw bytes of data/<yyyymm>.csv with no decoding, so month contents are compared byte for
    // byte.
    std::string Month(const char* yyyymm) {
        return testsupport::ReadBytes(data / (std::string(yyyymm) + ".csv"));
    }
    // Undo (or redo) as the window does: the next step, checked, then applied.
    MonthStore::StepState Step(bool undo) {
        const ledger::UndoStep step = undo ? journal->NextUndo() : journal->NextRedo();
        // CheckStep runs before the mark and the apply, so the state it returns describes the
        // month file as it stood before this step.
        MonthStore::StepState state = store.CheckStep(step, undo);
        // The journal is marked before the month file is changed; a run killed between the two
        // leaves a day that already reads as the step would leave it, which CheckStep reports as
        // alreadyThere.
        undo ? journal->MarkUndone() : journal->MarkRedone();
        store.ApplyStep(step, undo);
        return state;
    }
    const std::string food = ToCp932("食費");
};

// Three saves make three steps, two of them on 12 Dec; here replacing that day's rows is labelled
// 変更 and a first save of a day 入力. After a reload the undo restores the first 12 Dec row with no
// day changed since, and a redo from another reload gives back the month's exact bytes after the
// edit.
TEST_F(UndoTest, EditsUndoAndRedoAcrossARestartByteForByteInTheDay) {
    const Date day{2026, 12, 12};
    store.SaveDayRows(day, {DayRow{food, ToCp932("生命保険 年払い"), "120000", ""}});
    store.SaveDayRows({2026, 12, 1}, {DayRow{food, "x", "1", ""}});
    store.SaveDayRows(day, {DayRow{ToCp932("交際費"), ToCp932("お土産"), "330", ""}});
    const std::string afterEdit = Month("202612");
    ASSERT_EQ(journal->DoneCount(), 3u);
    EXPECT_EQ(journal->NextUndo().label, ToCp932("変更"));

    Open();  // the list outlives the program
    ASSERT_EQ(journal->DoneCount(), 3u);
    EXPECT_TRUE(Step(true).changedSince.empty());
    EXPECT_EQ(store.LoadDayRows(day),
              (std::vector<DayRow>{{food, ToCp932("生命保険 年払い"), "120000", ""}}));
    Open();
    EXPECT_TRUE(journal->CanRedo());
    Step(false);
    EXPECT_EQ(Month("202612"), afterEdit);
    // A new change forgets what could be redone.
    Step(true);
    store.SaveDayRows({2026, 12, 2}, {DayRow{food, "y", "2", ""}});
    EXPECT_FALSE(journal->CanRedo());
    EXPECT_EQ(journal->NextUndo().label, ToCp932("入力"));
}

// Inside an UndoStepScope the append over November and December becomes one step, so DoneCount is
// 2 (the earlier save plus the import). The label gains the row count: 2 rows on 3 Nov plus 1 on 5
// Dec gives 3. Undoing it restores November byte for byte and leaves December reading as no bytes.
TEST_F(UndoTest, AnImportIsOneStepOverManyMonthsAndNamesItsRows) {
    store.SaveDayRows({2026, 11, 3}, {DayRow{food, "before", "10", ""}});
    const std::string november = Month("202611");
    {
        ledger::UndoStepScope scope(journal.get(), "明細取込");
        std::map<Date, std::vector<DayRow>> days;
        days[{2026, 11, 3}] = {DayRow{food, "a", "1", ""}, DayRow{food, "b", "2", ""}};
        days[{2026, 12, 5}] = {DayRow{food, "c", "3", ""}};
        EXPECT_EQ(store.AppendToDays(days, false), 3);
    }
    Open();
    ASSERT_EQ(journal->DoneCount(), 2u);
    EXPECT_EQ(journal->NextUndo().label, ToCp932("明細取込 3行"));
    Step(true);
    EXPECT_EQ(Month("202611"), november);
    EXPECT_EQ(Month("202612"), "");
}

// The lunch row is saved at 500, then the file is rewritten at 600 outside the store; CheckStep
// names that one day and gives its current line without the CRLF. Later a save on 13 Dec is
// recorded, then the file is rewritten with only the 12 Dec line, so day 13 reads empty, as
// undoing that save would leave it.
TEST_F(UndoTest, ADayChangedSinceIsNamedAndAnAlreadyUndoneStepIsRecognised) {
    const Date day{2026, 12, 12};
    store.SaveDayRows(day, {DayRow{food, "lunch", "500", ""}});
    // A change behind the list's back (another tool, or an older version of the program).
    testsupport::WriteBytes(data / "202612.csv", "20261212," + food + ",lunch,600,\r\n");
    MonthStore::StepState state = store.CheckStep(journal->NextUndo(), true);
    ASSERT_EQ(state.changedSince.size(), 1u);
    EXPECT_EQ(state.changedSince[0].after,
              std::vector<std::string>{"20261212," + food + ",lunch,600,"});
    EXPECT_FALSE(state.alreadyThere);

    // The program died after the list was written and before the month file: the day
    // already reads as the undo would leave it.
    store.SaveDayRows({2026, 12, 13}, {DayRow{food, "x", "1", ""}});
    testsupport::WriteBytes(data / "202612.csv", "20261212," + food + ",lunch,600,\r\n");
    EXPECT_TRUE(store.CheckStep(journal->NextUndo(), true).alreadyThere);
}

// 105 saves exceed the cap and Steps() holds exactly kMaxSteps. The first 16 bytes are the header
// line; a line of unknown type after it survives the next rewrite, while a header with version 2
// loads as neither writable nor undoable.
TEST_F(UndoTest, TheListIsBoundedKeepsForeignLinesAndLeavesALaterVersionAlone) {
    for (int k = 0; k < 105; ++k)
        store.SaveDayRows({2026, 12, 1}, {DayRow{food, "x", std::to_string(k + 1), ""}});
    EXPECT_EQ(journal->Steps().size(), UndoJournal::kMaxSteps);

    std::string bytes = testsupport::ReadBytes(journalFile);
    ASSERT_EQ(bytes.substr(0, 16), "VANTREL-UNDO,1\r\n");
    testsupport::WriteBytes(journalFile, "VANTREL-UNDO,1\r\nfuture,line\r\n" + bytes.substr(16));
    Open();
    store.SaveDayRows({2026, 12, 2}, {DayRow{food, "y", "1", ""}});
    EXPECT_NE(testsupport::ReadBytes(journalFile).find("future,line\r\n"), std::string::npos);

    testsupport::WriteBytes(journalFile, "VANTREL-UNDO,2\r\nSTEP,done,x\r\n");
    const UndoJournal later = UndoJournal::Load(journalFile);
    EXPECT_FALSE(later.Writable());
    EXPECT_FALSE(later.CanUndo());
}

// After two saves and an undo the file is `whole`; a third save makes it `grown`. Each cut from
// whole.size()+1 in steps of 3 up to four bytes short of the end must load as `whole` did: for a
// 60-byte whole and a 100-byte grown the cuts are 61, 64, … 96. A save after the torn tail writes
// a readable file again: two done steps, the newest on 20261204, and nothing to redo.
TEST_F(UndoTest, ARecordTornByAKillIsNotReadAndTheNextWriteMendsTheFile) {
    store.SaveDayRows({2026, 12, 1}, {DayRow{food, "x", "1", ""}});
    store.SaveDayRows({2026, 12, 1}, {DayRow{food, "x", "2", ""}});
    Step(true);
    const std::string whole = testsupport::ReadBytes(journalFile);
    // Cut anywhere before the end of its END line, the next record is not read.
    store.SaveDayRows({2026, 12, 3}, {DayRow{food, "y", "3", ""}});
    const std::string grown = testsupport::ReadBytes(journalFile);
    for (size_t cut = whole.size() + 1; cut + 3 < grown.size(); cut += 3) {
        testsupport::WriteBytes(journalFile, grown.substr(0, cut));
        Open();
        ASSERT_EQ(journal->DoneCount(), 1u) << cut;
        ASSERT_EQ(journal->Steps().size(), 2u) << cut;  // the undone step can still be redone
    }
    store.SaveDayRows({2026, 12, 4}, {DayRow{food, "z", "4", ""}});
    Open();
    ASSERT_EQ(journal->DoneCount(), 2u);
    EXPECT_FALSE(journal->CanRedo());
    EXPECT_EQ(journal->NextUndo().days.front().dayKey, "20261204");
}

// With a directory at journalFile the journal cannot be replaced; the save throws FileError, and
// the month file and DoneCount stay as before, since the journal is written ahead of the month
// file.
TEST_F(UndoTest, AListThatCannotBeWrittenKeepsTheMonthFileAsItWas) {
    store.SaveDayRows({2026, 12, 1}, {DayRow{food, "x", "1", ""}});
    const std::string month = Month("202612");
    // The list cannot be replaced (a folder stands in its place, which stops root too).
    std::filesystem::remove(journalFile);
    std::filesystem::create_directory(journalFile);
    EXPECT_THROW(store.SaveDayRows({2026, 12, 1}, {DayRow{food, "x", "2", ""}}), ledger::FileError);
    EXPECT_EQ(Month("202612"), month);
    EXPECT_EQ(journal->DoneCount(), 1u);
}

}  // namespace
