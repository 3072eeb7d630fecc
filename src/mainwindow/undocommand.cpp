/*
 * Carries out one undo or redo on a month store's journal and picks the day the page should move
 * to afterwards. A step whose files already show it done is only marked in the journal; for undo
 * the loop then goes on to the step before it. Otherwise, once keepGoing accepts any days changed
 * since the step, the journal is marked before the store is written.
 */
#include "undocommand.h"

#include <algorithm>

namespace mainwindow {

UndoOutcome UndoOrRedoStep(
    ledger::MonthStore& store, bool undo,
    const std::function<bool(const std::vector<ledger::DayChange>&)>& keepGoing) {
    ledger::UndoJournal* journal = store.Journal();
    // A null journal, or nothing left in the chosen direction, ends the loop with the default
    // outcome, Kind::Nothing.
    while (journal != nullptr && (undo ? journal->CanUndo() : journal->CanRedo())) {
        const ledger::UndoStep step = undo ? journal->NextUndo() : journal->NextRedo();
        const ledger::MonthStore::StepState state = store.CheckStep(step, undo);
        if (state.alreadyThere) {
            undo ? journal->MarkUndone() : journal->MarkRedone();
            if (undo)
                continue;
            // A redo whose files already hold the step stops here as Applied without writing
            // anything.
            return {UndoOutcome::Kind::Applied, step};
        }
        if (!state.changedSince.empty() && !keepGoing(state.changedSince))
            return {UndoOutcome::Kind::Declined, {}};
        // The list moves first: a kill before the month files leaves a step that reads as
        // already done, which the next undo or redo recognises.
        undo ? journal->MarkUndone() : journal->MarkRedone();
        store.ApplyStep(step, undo);
        return {UndoOutcome::Kind::Applied, step};
    }
    return {};
}

std::optional<ledger::Date> DayToShowAfter(const ledger::UndoStep& step,
                                           const ledger::Date& pageDate) {
    const std::string pageKey = ledger::Yyyymmdd(pageDate);
    const bool onPage = std::any_of(step.days.begin(), step.days.end(),
                                    [&](const auto& d) { return d.dayKey == pageKey; });
    if (onPage || step.days.empty())
        return std::nullopt;
    return ledger::ParseYyyymmdd(step.days.front().dayKey);
}

}  // namespace mainwindow
