#include "undojournal.h"

#include "cp932.h"
#include "fileerror.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace ledger {
namespace {

constexpr std::string_view kHeader = "VANTREL-UNDO,1";
constexpr std::string_view kHeaderPrefix = "VANTREL-UNDO,";
constexpr std::string_view kStepDone = "STEP,done,";
constexpr std::string_view kStepUndone = "STEP,undone,";
constexpr std::string_view kDay = "DAY,";

bool IsDayKey(std::string_view text) {
    if (text.size() != 8)
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

size_t StepBytes(const UndoStep& step) {
    size_t size = kStepUndone.size() + step.label.size() + 2;
    for (const DayChange& day : step.days) {
        size += kDay.size() + day.dayKey.size() + 2;
        for (const std::string& line : day.before)
            size += line.size() + 3;
        for (const std::string& line : day.after)
            size += line.size() + 3;
    }
    return size;
}

void AppendStep(std::string& out, const UndoStep& step, bool done) {
    out.append(done ? kStepDone : kStepUndone).append(step.label).append("\r\n");
    for (const DayChange& day : step.days) {
        out.append(kDay).append(day.dayKey).append("\r\n");
        for (const std::string& line : day.before)
            out.append("-").append(line).append("\r\n");
        for (const std::string& line : day.after)
            out.append("+").append(line).append("\r\n");
    }
}

}  // namespace

UndoJournal UndoJournal::Load(const std::filesystem::path& file, SyncMode sync) {
    UndoJournal journal;
    journal.file_ = file;
    journal.sync_ = sync;
    const std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes)
        return journal;
    bool first = true;
    // Steps on the redo side read after one that is done cannot be redone any more.
    bool sawUndone = false;
    ForEachLine(*bytes, [&](std::string_view line) {
        if (!journal.writable_)
            return;
        if (first) {
            first = false;
            if (line == kHeader)
                return;
            if (line.substr(0, kHeaderPrefix.size()) == kHeaderPrefix) {
                // A later version's list: this one neither reads nor writes it.
                journal.writable_ = false;
                return;
            }
        }
        const bool done = line.substr(0, kStepDone.size()) == kStepDone;
        const bool undone = line.substr(0, kStepUndone.size()) == kStepUndone;
        if (done || undone) {
            UndoStep step;
            step.label = std::string(line.substr((done ? kStepDone : kStepUndone).size()));
            if (done && sawUndone) {
                // Written by no version of ours; the redo side is dropped rather than have
                // an undo pass over it.
                journal.steps_.resize(journal.done_);
                sawUndone = false;
            }
            journal.steps_.push_back(std::move(step));
            if (done)
                journal.done_ = journal.steps_.size();
            else
                sawUndone = true;
            return;
        }
        if (!journal.steps_.empty() && line.substr(0, kDay.size()) == kDay &&
            IsDayKey(line.substr(kDay.size()))) {
            journal.steps_.back().days.push_back({std::string(line.substr(kDay.size())), {}, {}});
            return;
        }
        if (!journal.steps_.empty() && !journal.steps_.back().days.empty() && !line.empty() &&
            (line[0] == '-' || line[0] == '+')) {
            DayChange& day = journal.steps_.back().days.back();
            (line[0] == '-' ? day.before : day.after).emplace_back(line.substr(1));
            return;
        }
        journal.kept_.emplace_back(line);
    });
    return journal;
}

std::string UndoJournal::Bytes() const {
    std::string out;
    size_t size = kHeader.size() + 2;
    for (const std::string& line : kept_)
        size += line.size() + 2;
    for (const UndoStep& step : steps_)
        size += StepBytes(step);
    out.reserve(size);
    out.append(kHeader).append("\r\n");
    for (const std::string& line : kept_)
        out.append(line).append("\r\n");
    for (size_t k = 0; k < steps_.size(); ++k)
        AppendStep(out, steps_[k], k < done_);
    return out;
}

void UndoJournal::Write() {
    if (file_.empty() || !writable_)
        return;
    WriteFileAtomic(file_, Bytes(), sync_);
}

void UndoJournal::Trim() {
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
    if (depth_++ == 0) {
        openLabel_ = std::move(label);
        openStepStarted_ = false;
    }
}

void UndoJournal::EndStep(const std::string& label) {
    if (depth_ == 0 || --depth_ > 0)
        return;
    if (openStepStarted_ && !label.empty() && done_ > 0 && steps_[done_ - 1].label != label) {
        steps_[done_ - 1].label = label;
        try {
            Write();
        } catch (const FileError&) {
            // The step is on disk under its first name, which still undoes the same change.
        }
    }
    openStepStarted_ = false;
}

void UndoJournal::Record(std::vector<DayChange> changes, const std::string& fallbackLabel) {
    if (!writable_ || changes.empty())
        return;
    const std::vector<UndoStep> oldSteps = steps_;
    const size_t oldDone = done_;
    steps_.resize(done_);
    if (depth_ > 0 && openStepStarted_ && done_ > 0) {
        // A day the open step wrote before keeps how it read before the step began.
        std::vector<DayChange>& days = steps_[done_ - 1].days;
        for (DayChange& change : changes) {
            auto same = std::find_if(days.begin(), days.end(),
                                     [&](const DayChange& d) { return d.dayKey == change.dayKey; });
            if (same != days.end())
                same->after = std::move(change.after);
            else
                days.push_back(std::move(change));
        }
    } else {
        steps_.push_back({depth_ > 0 ? openLabel_ : fallbackLabel, std::move(changes)});
        done_ = steps_.size();
        Trim();
    }
    try {
        Write();
    } catch (const FileError&) {
        steps_ = oldSteps;
        done_ = oldDone;
        throw;
    }
    if (depth_ > 0)
        openStepStarted_ = true;
}

void UndoJournal::MarkUndone() {
    if (done_ == 0)
        return;
    --done_;
    try {
        Write();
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
        Write();
    } catch (const FileError&) {
        --done_;
        throw;
    }
}

UndoStepScope::UndoStepScope(UndoJournal* journal, const std::string& label)
    : journal_(journal), label_(label) {
    if (journal_)
        journal_->BeginStep(ToCp932(label));
}

UndoStepScope::~UndoStepScope() {
    if (!journal_)
        return;
    std::string label = label_;
    if (journal_->CanUndo()) {
        const long added = AddedLines(journal_->NextUndo());
        if (added > 0)
            label += " " + std::to_string(added) + "行";
    }
    journal_->EndStep(ToCp932(label));
}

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
    if (after > before)
        return ToCp932(after - before == 1 ? "入力"
                                           : "入力 " + std::to_string(after - before) + "行");
    if (after < before)
        return ToCp932(before - after == 1 ? "行削除"
                                           : "行削除 " + std::to_string(before - after) + "行");
    return ToCp932("変更");
}

}  // namespace ledger
