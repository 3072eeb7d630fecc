/*
 * Builds the undo and redo menu captions and the question asked before an undo or redo overwrites
 * days that changed since. Day keys are shown as month/day when they parse and as decoded CP932
 * otherwise. Month-file lines are shown without their first cell. Missing is run both ways on each
 * day's before and after lines to list what vanished and what appeared.
 */
#include "mainwindow/undotext.h"

#include "ledger/date.h"
#include "platform/textcodec.h"

#include <algorithm>

namespace mainwindow {
namespace {

QString DayText(const std::string& dayKey) {
    const std::optional<ledger::Date> date = ledger::ParseYyyymmdd(dayKey);
    if (!date)
        return platform::FromCp932(dayKey);
    return QStringLiteral("%1/%2").arg(date->month).arg(date->day);
}

// A month file's line as the page shows it: the cells after the date.
QString LineText(const std::string& line) {
    // With no comma the whole line is shown; otherwise everything after the first comma, so
    // "d,a,b" shows as "a,b".
    const size_t comma = line.find(',');
    return platform::FromCp932(comma == std::string::npos ? line : line.substr(comma + 1));
}

// The lines of `a` that `b` does not hold, each as often as it is missing.
std::vector<std::string> Missing(const std::vector<std::string>& a, std::vector<std::string> b) {
    std::vector<std::string> missing;
    for (const std::string& line : a) {
        // b is a copy, so each match is erased and used up: a={x,x} with b={x} gives {x}.
        auto found = std::find(b.begin(), b.end(), line);
        if (found != b.end())
            b.erase(found);
        else
            missing.push_back(line);
    }
    return missing;
}

}  // namespace

QString UndoCaption(const ledger::UndoJournal* journal, bool undo) {
    QString caption = undo ? QStringLiteral("元に戻す") : QStringLiteral("やり直す");
    if (journal == nullptr || (undo ? !journal->CanUndo() : !journal->CanRedo()))
        return caption;
    const ledger::UndoStep& step = undo ? journal->NextUndo() : journal->NextRedo();
    caption += QStringLiteral(": ") + platform::FromCp932(step.label);
    // Only a one-day step names its day; a step over several days shows its label alone.
    if (step.days.size() == 1)
        caption += QLatin1Char(' ') + DayText(step.days.front().dayKey);
    return caption;
}

QString ChangedSinceQuestion(const std::vector<ledger::DayChange>& changedSince, bool undo) {
    constexpr size_t kDaysShown = 3;
    constexpr size_t kLinesShown = 4;
    QString text = QStringLiteral("この操作の後に、次の日の内容が変わっています。\n");
    // At most three days, each with at most four lines per direction, are spelled out; the rest
    // are only counted, so six changed days end with a note for 3 more.
    for (size_t k = 0; k < changedSince.size() && k < kDaysShown; ++k) {
        const ledger::DayChange& day = changedSince[k];
        text += QStringLiteral("\n") + DayText(day.dayKey) + QStringLiteral(":\n");
        const auto list = [&](const std::vector<std::string>& lines, const QString& mark) {
            for (size_t n = 0; n < lines.size() && n < kLinesShown; ++n)
                text += QStringLiteral("  ") + mark + LineText(lines[n]) + QLatin1Char('\n');
            if (lines.size() > kLinesShown)
                text += QStringLiteral("  ほか %1 行\n").arg(lines.size() - kLinesShown);
        };
        list(Missing(day.before, day.after), QStringLiteral("なくなった行: "));
        list(Missing(day.after, day.before), QStringLiteral("増えた行: "));
    }
    if (changedSince.size() > kDaysShown)
        text += QStringLiteral("\nほか %1 日\n").arg(changedSince.size() - kDaysShown);
    text += undo ? QStringLiteral("\nそれでも元に戻しますか？（その日は操作の前の内容になります）")
                 : QStringLiteral("\nそれでもやり直しますか？（その日は操作の後の内容になります）");
    return text;
}

}  // namespace mainwindow
