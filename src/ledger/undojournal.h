#pragma once

#include "textfile.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ledger {

// How one day of a month file read before a change and after it: the day's lines in file
// order, as bytes (the line ends left off).
struct DayChange {
    std::string dayKey;  // "yyyymmdd"
    std::vector<std::string> before;
    std::vector<std::string> after;
};

// One change the user can take back: a cell edit, a deleted row, a paste, a whole import.
struct UndoStep {
    std::string label;            // CP932, as the menu names the step ("明細取込 8行")
    std::vector<DayChange> days;  // in the order they were written
};

// The book's list of changes to its month files, for undo and redo, kept in a file of the
// book's folder (undo.dat) so that it outlives a restart and a crash.
//
// A change is recorded before its month file is written: a kill between the two leaves a
// step whose days still read as before, which undo recognises and passes over. Undo and redo
// compare each day with what the step left there, so a day changed since is never put back
// blindly.
//
// The file, CP932 with CR LF, is a log: each record is appended (and synced) as it happens,
// so an edit costs a few hundred bytes whatever the list holds; it is rewritten atomically,
// in the same form, when the log has grown to twice what it describes or its end was torn.
//   VANTREL-UNDO,1
//   STEP,<label>           a new step (whatever could be redone is forgotten)
//   MORE                   more days of the newest step (an import over many months)
//   DAY,yyyymmdd
//   -<line as it was>
//   +<line as it became>
//   END                    the record is whole; a record without it is not read
//   LABEL,<label>          the newest step's new name
//   UNDO / REDO            the next step moved to the redo side, or back
// Lines of other shapes are kept and written back at the head; a file of a later version is
// never written over (the book then keeps no undo list this run).
class UndoJournal {
public:
    static constexpr size_t kMaxSteps = 100;
    // Beyond this many bytes the oldest steps go, so that a few large imports do not make
    // the file and its rewrites grow without end. The newest step always stays.
    static constexpr size_t kMaxBytes = 4u << 20;

    // A journal that keeps its steps in memory only (no file).
    UndoJournal() = default;
    // Reads `file`; a missing file is an empty journal. Throws FileError when it exists and
    // cannot be read.
    static UndoJournal Load(const std::filesystem::path& file, SyncMode sync = SyncMode::Durable);

    // The steps that can be undone, oldest first, then those that can be redone, the next one
    // to redo first.
    const std::vector<UndoStep>& Steps() const { return steps_; }
    size_t DoneCount() const { return done_; }
    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    const UndoStep& NextUndo() const { return steps_[done_ - 1]; }
    const UndoStep& NextRedo() const { return steps_[done_]; }
    // Whether the file is one this version may write (false for a later version's).
    bool Writable() const { return writable_; }

    // Between BeginStep and EndStep every change recorded joins one step named `label`
    // (an import that writes many days and months). Nested calls join the outer step.
    void BeginStep(std::string label);
    // Closes the step; `label`, when not empty, renames it (a count known only at the end).
    // The new name is written when it can be; the step itself is on disk already.
    void EndStep(const std::string& label = {});

    // Records changes about to be written to one month file, as a step of their own (named
    // `fallbackLabel`) or as part of the open one. Whatever could be redone is forgotten.
    // Writes the journal; throws FileError, and the month file must then not be written.
    void Record(std::vector<DayChange> changes, const std::string& fallbackLabel);

    // Moves the next step to undo onto the redo side (or back), and writes the journal.
    // Throws FileError with the journal as it was.
    void MarkUndone();
    void MarkRedone();

    // The bytes of the file as a rewrite makes it.
    std::string Bytes() const;

private:
    // Reads one record's lines into the list as the writer applied them.
    void Replay(std::string_view kind, UndoStep record);
    void AddStep(UndoStep step);
    void MergeIntoNewest(std::vector<DayChange> days);
    void Trim();
    size_t LiveBytes() const;
    // Appends the record to the file, or rewrites the file whole when that is due.
    void Append(const std::string& record);
    void Rewrite();

    std::filesystem::path file_;
    SyncMode sync_ = SyncMode::Durable;
    bool writable_ = true;
    // The file's size as last written, and whether it must be rewritten before an append
    // (a torn end, or no file yet).
    size_t fileSize_ = 0;
    bool rewriteDue_ = true;
    std::vector<std::string> kept_;
    std::vector<UndoStep> steps_;
    size_t done_ = 0;
    int depth_ = 0;
    // Whether the open step already has its entry in steps_.
    bool openStepStarted_ = false;
    std::string openLabel_;
};

// Makes the changes recorded while it lives one step: `label` (UTF-8) names it, followed by
// the number of lines the step added when it added any ("明細取込 8行").
class UndoStepScope {
public:
    UndoStepScope(UndoJournal* journal, const std::string& label);
    ~UndoStepScope();
    UndoStepScope(const UndoStepScope&) = delete;
    UndoStepScope& operator=(const UndoStepScope&) = delete;

private:
    UndoJournal* journal_;
    std::string label_;
};

// How many lines a step added to its days, less those it removed.
long AddedLines(const UndoStep& step);

// The label of a change made on the day page, from what it did to the day.
std::string PageChangeLabel(const std::vector<DayChange>& changes);

}  // namespace ledger
