#pragma once

#include "ledger/undojournal.h"

#include <QString>

#include <vector>

namespace mainwindow {

// The menu's caption of undo or redo: "元に戻す: 明細取込 8行", with the day for a change of
// one day ("元に戻す: 変更 12/10"); the bare caption when there is nothing to take back.
QString UndoCaption(const ledger::UndoJournal* journal, bool undo);

// The question asked before a step is undone or redone over days that changed since: which
// days, and which of their lines are gone or new since the step, a few of each.
QString ChangedSinceQuestion(const std::vector<ledger::DayChange>& changedSince, bool undo);

}  // namespace mainwindow
