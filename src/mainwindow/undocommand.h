#pragma once

#include "ledger/date.h"
#include "ledger/monthfile.h"
#include "ledger/undojournal.h"

#include <functional>
#include <optional>
#include <vector>

namespace mainwindow {

// What an undo or a redo did.
struct UndoOutcome {
    enum class Kind {
        Applied,   // `step` was taken back or made again
        Nothing,   // there was nothing to take back or to make again
        Declined,  // the user kept the days that changed since the step
    };
    Kind kind = Kind::Nothing;
    ledger::UndoStep step;
};

// Takes back the newest change to the month files (undo), or makes again the last one taken
// back (redo). A step whose month file was never written (the program ended between the
// journal and the file) has nothing to take back: undo passes over it to the one before.
// Before a step over days that changed since, `keepGoing` is asked with those changes.
// Throws ledger::FileError.
UndoOutcome UndoOrRedoStep(
    ledger::MonthStore& store, bool undo,
    const std::function<bool(const std::vector<ledger::DayChange>&)>& keepGoing);

// The day to show after `step` was taken back or made again: the first of its days, unless the
// page shows one of them already (then none).
std::optional<ledger::Date> DayToShowAfter(const ledger::UndoStep& step,
                                           const ledger::Date& pageDate);

}  // namespace mainwindow
