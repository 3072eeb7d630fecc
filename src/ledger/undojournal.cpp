/*
 * Keeps the undo and redo list in memory and mirrors it in an append-only log file. Load replays
 * each whole record of the log into steps_ and done_ the way the writer applied it. Record,
 * MarkUndone, MarkRedone and EndStep change the list first, then Append writes one record; when a
 * write throws, they put the list back as it was. Append writes to the end of the file, or writes
 * the whole file again from Bytes when a rewrite is due or the log has grown too large. Trim runs
 * after each STEP both when reading and when writing, so the file and the list give the same
 * result. UndoStepScope brackets BeginStep and EndStep and adds the net count of lines to the
 * label.
 */
#include "undojournal.h"

#include "cp932.h"
#include "fileerror.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <iterator>
#include <utility>

namespace ledger {
namespace {

// Only this exact line is read as this version's header; any other line that starts with
// kHeaderPrefix stops the journal from writing.
constexpr std::string_view kHeader = "VANTREL-UNDO,1";
constexpr std::string_view kHeaderPrefix = "VANTREL-UNDO,";
constexpr std::string_view kStep = "STEP,";
constexpr std::string_view kMore = "MORE";
constexpr std::string_view kDay = "DAY,";
constexpr std::string_view kEnd = "END";
constexpr std::string_view kLabel = "LABEL,";
constexpr std::string_view kUndo = "UNDO";
constexpr std::string_view kRedo = "REDO";

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Checks only for eight ASCII digits, so "20240231" passes; the date itself is not checked.
bool IsDayKey(std::string_view text) {
    return text.size() == 8 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void AppendDays(std::string& out, const std::vector<DayChange>& days) {
    for (const DayChange& day : days) {
        out.append(kDay).append(day.dayKey).append("\r\n");
        for (const std::string& line : day.before)
            out.append("-").append(line).append("\r\n");
        for (const std::string& line : day.after)
            out.append("+").append(line).append("\r\n");
    }
    out.append(kEnd).append("\r\n");
}

// Must count exactly what AppendDays writes: one day "20240101" with the single before-line "ab"
// gives 5 (END) + 14 (DAY,20240101) + 5 (-ab) = 24 bytes.
size_t DaysBytes(const std::vector<DayChange>& days) {
    size_t size = kEnd.size() + 2;
    for (const DayChange& day : days) {
        size += kDay.size() + day.dayKey.size() + 2;
        for (const std::string& line : day.before)
            size += line.size() + 3;
        for (const std::string& line : day.after)
            size += line.size() + 3;
    }
    return size;
}

size_t StepBytes(const UndoStep& step) {
    return kStep.size() + step.label.size() + 2 + DaysBytes(step.days);
}

// The reserve is exact, because StepBytes counts these same appends.
std::string StepRecord(const UndoStep& step) {
    std::string out;
    out.reserve(StepBytes(step));
    out.append(kStep).append(step.label).append("\r\n");
    AppendDays(out, step.days);
    return out;
}

}  // namespace

UndoJournal UndoJournal::Load(const std::filesystem::path& file, SyncMode sync) {
    UndoJournal journal;
    journal.file_ = file;
    journal.sync_ = sync;
    const std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes)
        return journal;
    journal.fileSize_ = bytes->size();
    // An empty file has no header yet: the first write makes the file whole.
    journal.rewriteDue_ = bytes->empty();
    bool first = true;
    // The record being read: its kind ("STEP,<label>" or "MORE") and its days so far.
    std::optional<std::string> kind;
    UndoStep record;
    const auto torn = [&] {
        // A record cut off by a kill or a full disk: it never happened.
        kind.reset();
        record = {};
        journal.rewriteDue_ = true;
    };
    ForEachLine(*bytes, [&](std::string_view line) {
        // Once a later version's header has been seen, the rest of the file is skipped.
        if (!journal.writable_)
            return;
        if (first) {
            first = false;
            if (line == kHeader)
                return;
            if (StartsWith(line, kHeaderPrefix)) {
                // A later version's list: this one neither reads nor writes it.
                journal.writable_ = false;
                return;
            }
            // A first line that is not a header makes the next write a rewrite, which puts the
            // header in; the line itself goes on to be read as an ordinary line.
            journal.rewriteDue_ = true;
        }
        // Any line that is not part of the open record tears that record, then falls through to be
        // read below as a line of its own, so a STEP that follows a torn record still starts a new
        // one.
        if (kind) {
            if (StartsWith(line, kDay) && IsDayKey(line.substr(kDay.size()))) {
                record.days.push_back({std::string(line.substr(kDay.size())), {}, {}});
                return;
            }
            // A - or + line before any DAY line tears the record.
            if (!record.days.empty() && !line.empty() && (line[0] == '-' || line[0] == '+')) {
                DayChange& day = record.days.back();
                (line[0] == '-' ? day.before : day.after).emplace_back(line.substr(1));
                return;
            }
            if (line == kEnd) {
                journal.Replay(*kind, std::move(record));
                kind.reset();
                record = {};
                return;
            }
            torn();
        }
        // A MORE record gets an empty label; Replay merges it by its days alone.
        if (StartsWith(line, kStep) || line == kMore) {
            kind = std::string(line);
            record.label = StartsWith(line, kStep) ? std::string(line.substr(kStep.size())) : "";
        } else if (StartsWith(line, kLabel)) {
            // A LABEL line when nothing is done is dropped.
            if (journal.done_ > 0)
                journal.steps_[journal.done_ - 1].label = std::string(line.substr(kLabel.size()));
        } else if (line == kUndo) {
            if (journal.done_ > 0)
                --journal.done_;
        } else if (line == kRedo) {
            if (journal.done_ < journal.steps_.size())
                ++journal.done_;
        } else {
            // Any other line is kept as it is, an empty one included.
            journal.kept_.emplace_back(line);
            // Kept lines go at the head, so the next write puts them there.
            journal.rewriteDue_ = true;
        }
    });
    // The file may end inside a record, or lack its final line end after a whole record; either
    // way the next write rewrites the file, which restores the CR LF.
    if (kind || (!bytes->empty() && bytes->back() != '\n'))
        torn();
    return journal;
}

void UndoJournal::Replay(std::string_view kind, UndoStep record) {
    // Applies each record exactly as Record did when it wrote it, so a file read back gives the
    // same list.
    if (kind == kMore) {
        MergeIntoNewest(std::move(record.days));
    } else {
        AddStep(std::move(record));
        Trim();
    }
}

// Whatever stood on the redo side is dropped before the step is added.
void UndoJournal::AddStep(UndoStep step) {
    steps_.resize(done_);
    steps_.push_back(std::move(step));
    done_ = steps_.size();
}

// Only a day's after lines are replaced. A day with before A and after B, merged with before B and
// after C, ends as before A and after C.
void UndoJournal::MergeIntoNewest(std::vector<DayChange> days) {
    if (done_ == 0)
        return;
    // A day the step wrote before keeps how it read before the step began.
    steps_.resize(done_);
    std::vector<DayChange>& held = steps_[done_ - 1].days;
    for (DayChange& change : days) {
        auto same = std::find_if(held.begin(), held.end(),
                                 [&](const DayChange& d) { return d.dayKey == change.dayKey; });
        if (same != held.end())
            same->after = std::move(change.after);
        else
            held.push_back(std::move(change));
    }
}

// Redo steps are written as ordinary STEP records followed by one UNDO each: three steps with
// done_ 1 give three STEPs and then two UNDOs, which read back as done_ 1. Renamed labels are
// already held in the steps, so no LABEL lines are needed.
std::string UndoJournal::Bytes() const {
    std::string out;
    out.reserve(LiveBytes());
    out.append(kHeader).append("\r\n");
    for (const std::string& line : kept_)
        out.append(line).append("\r\n");
    for (const UndoStep& step : steps_)
        out += StepRecord(step);
    for (size_t k = done_; k < steps_.size(); ++k)
        out.append(kUndo).append("\r\n");
    return out;
}

// Must count the same bytes that Bytes writes.
size_t UndoJournal::LiveBytes() const {
    size_t size = kHeader.size() + 2;
    for (const std::string& line : kept_)
        size += line.size() + 2;
    for (const UndoStep& step : steps_)
        size += StepBytes(step);
    return size + (steps_.size() - done_) * (kUndo.size() + 2);
}

void UndoJournal::Rewrite() {
    const std::string bytes = Bytes();
    WriteFileAtomic(file_, bytes, sync_);
    fileSize_ = bytes.size();
    rewriteDue_ = false;
}

void UndoJournal::Append(const std::string& record) {
    if (file_.empty() || !writable_)
        return;
    // The log is rewritten when it describes less than half of what it holds, so that its
    // size stays within twice that of the list.
    if (rewriteDue_ || fileSize_ + record.size() > 2 * LiveBytes() + 65536) {
        Rewrite();
        return;
    }
    // Never through a link: O_NOFOLLOW refuses one placed where the list belongs.
    const int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        // A file that is gone is made anew, whole, by a rewrite.
        if (errno == ENOENT) {
            Rewrite();
            return;
        }
        throw FileError(file_, errno);
    }
    size_t written = 0;
    int error = 0;
    // Short writes are carried on from where they stopped, and an interrupted write is retried.
    while (written < record.size()) {
        const ssize_t n = ::write(fd, record.data() + written, record.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        written += static_cast<size_t>(n);
    }
    if (error == 0 && sync_ == SyncMode::Durable && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        // Whatever part went out is cut off again; if that fails too, the torn record is
        // not read back, and the next write rewrites the file whole.
        if (::truncate(file_.c_str(), static_cast<off_t>(fileSize_)) != 0)
            rewriteDue_ = true;
        throw FileError(file_, error);
    }
    // fileSize_ grows only once the whole record is written, and it is the length that a failed
    // write is cut back to.
    fileSize_ += record.size();
}

void UndoJournal::Trim() {
    // With 103 steps, 3 are dropped first. Then more of the oldest go while the rest pass
    // kMaxBytes, but at least one step always stays. done_ falls by the number dropped, and never
    // below 0.
    size_t drop = steps_.size() > kMaxSteps ? steps_.size() - kMaxSteps : 0;
    size_t bytes = 0;
    for (size_t k = drop; k < steps_.size(); ++k)
        bytes += StepBytes(steps_[k]);
    while (bytes > kMaxBytes && drop + 1 < steps_.size())
        bytes -= StepBytes(steps_[drop++]);
    if (drop == 0)
        return;
    steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(drop));
    done_ = done_ > drop ? done_ - drop : 0;
}

void UndoJournal::BeginStep(std::string label) {
    // Only the outermost BeginStep sets the label; nested calls only count the depth.
    if (depth_++ == 0) {
        openLabel_ = std::move(label);
        openStepStarted_ = false;
    }
}

void UndoJournal::EndStep(const std::string& label) {
    // An EndStep with no BeginStep open is ignored, and only the outermost one closes the step.
    if (depth_ == 0 || --depth_ > 0)
        return;
    // The step is renamed only if this open step recorded something. The new name stays in memory
    // even when writing it fails.
    if (openStepStarted_ && !label.empty() && done_ > 0 && steps_[done_ - 1].label != label) {
        steps_[done_ - 1].label = label;
        try {
            Append(std::string(kLabel) + label + "\r\n");
        } catch (const FileError&) {
            // The step is on disk under its first name, which still undoes the same change.
        }
    }
    openStepStarted_ = false;
}

void UndoJournal::Record(std::vector<DayChange> changes, const std::string& fallbackLabel) {
    if (!writable_ || changes.empty())
        return;
    // What could be redone is set aside, not copied: it comes back if the write fails.
    std::vector<UndoStep> redo(std::make_move_iterator(steps_.begin() + std::ptrdiff_t(done_)),
                               std::make_move_iterator(steps_.end()));
    steps_.resize(done_);
    const auto restoreRedo = [&] {
        steps_.insert(steps_.end(), std::make_move_iterator(redo.begin()),
                      std::make_move_iterator(redo.end()));
    };
    // Once the open step has its entry, later changes go out as MORE records that join that entry.
    if (depth_ > 0 && openStepStarted_ && done_ > 0) {
        std::string record(kMore);
        record.append("\r\n");
        AppendDays(record, changes);
        // A copy of the step from before the merge, put back if the append fails.
        const UndoStep held = steps_[done_ - 1];
        MergeIntoNewest(std::move(changes));
        try {
            Append(record);
        } catch (const FileError&) {
            steps_[done_ - 1] = held;
            restoreRedo();
            throw;
        }
        return;
    }
    // Changes made outside an open step become a step of their own, named by the caller.
    UndoStep step{depth_ > 0 ? openLabel_ : fallbackLabel, std::move(changes)};
    const std::string record = StepRecord(step);
    const size_t oldDone = done_;
    AddStep(std::move(step));
    try {
        Append(record);
    } catch (const FileError&) {
        steps_.pop_back();
        done_ = oldDone;
        restoreRedo();
        throw;
    }
    // The same trim as a reader's after this record, so that the file and the list agree.
    Trim();
    // Later Record calls in this open step now join the step it just added.
    if (depth_ > 0)
        openStepStarted_ = true;
}

void UndoJournal::MarkUndone() {
    if (done_ == 0)
        return;
    --done_;
    try {
        // done_ is moved before the append, so an error puts it back and the list again matches
        // the file.
        Append(std::string(kUndo) + "\r\n");
    } catch (const FileError&) {
        ++done_;
        throw;
    }
}

void UndoJournal::MarkRedone() {
    if (done_ == steps_.size())
        return;
    ++done_;
    try {
        Append(std::string(kRedo) + "\r\n");
    } catch (const FileError&) {
        --done_;
        throw;
    }
}

UndoStepScope::UndoStepScope(UndoJournal* journal, const std::string& label)
    : journal_(journal), label_(label) {
    // A null journal makes the scope do nothing. The label is converted to CP932, the form kept in
    // the file.
    if (journal_)
        journal_->BeginStep(ToCp932(label));
}

UndoStepScope::~UndoStepScope() {
    if (!journal_)
        return;
    std::string label = label_;
    if (journal_->CanUndo()) {
        // The count comes from the step that would be undone next: a label of 明細取込 with 8 net
        // added lines becomes 明細取込 8行.
        const long added = AddedLines(journal_->NextUndo());
        if (added > 0)
            label += " " + std::to_string(added) + "行";
    }
    journal_->EndStep(ToCp932(label));
}

// Gives the lines added less the lines removed, so the result is negative when more lines went
// than came.
long AddedLines(const UndoStep& step) {
    long added = 0;
    for (const DayChange& day : step.days)
        added += static_cast<long>(day.after.size()) - static_cast<long>(day.before.size());
    return added;
}

std::string PageChangeLabel(const std::vector<DayChange>& changes) {
    size_t before = 0;
    size_t after = 0;
    for (const DayChange& change : changes) {
        before += change.before.size();
        after += change.after.size();
    }
    // Totals are taken over all the days: 1 before and 3 after give 入力 2行, a net of one added line
    // gives 入力 alone, and equal totals give 変更.
    if (after > before)
        return ToCp932(after - before == 1 ? "入力"
                                           : "入力 " + std::to_string(after - before) + "行");
    if (after < before)
        return ToCp932(before - after == 1 ? "行削除"
                                           : "行削除 " + std::to_string(before - after) + "行");
    return ToCp932("変更");
}

}  // namespace ledger
