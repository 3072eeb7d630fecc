/*
 * Turns a book::Failure into the text shown to the user. FailureText picks by cause: a file error
 * hands the step's lead line and the file details to platform::FileErrorText, a full list names
 * the editable limit, and a save held back because its file was unread at start-up adds which file
 * was kept. Worded gives nullopt when there is no failure, and IsWarning picks out the missing
 * category list from the other failures.
 */
#include "bookmessages.h"

#include "platform/errortext.h"

namespace mainwindow {
namespace {

using Step = book::Failure::Step;
using Cause = book::Failure::Cause;

// What the program was doing, as the first line of the message.
QString Lead(Step step) {
    switch (step) {
        case Step::FindCategoryList:
            return QStringLiteral("setting.dat がありません");
        case Step::MakeIconFolder:
            return QStringLiteral("アイコンのフォルダを作成できません。");
        case Step::ReadSettings:
            return QStringLiteral("ini.ini を読み込めません。既定の設定で起動します。");
        case Step::MakeDataFolder:
            return QStringLiteral("データのフォルダを作成できません。");
        case Step::ReadUndo:
            return QStringLiteral("undo.dat を読み込めません。元に戻す・やり直しは使えません。");
        case Step::ReadBudgets:
            return QStringLiteral("budget.dat を読み込めません。予算は表示されません。");
        case Step::ReadRecurring:
            return QStringLiteral("recurring.dat を読み込めません。定期入力は行われません。");
        case Step::ReadAccounts:
            return QStringLiteral(
                "accounts.dat "
                "を読み込めません。口座は使えません（口座の記録はそのまま残ります）。");
        case Step::ReadCategoryList:
            return QStringLiteral("setting.dat を読み込めません。");
        case Step::SaveCategoryList:
            return QStringLiteral("費目を保存できませんでした。");
        case Step::SaveRecurring:
            return QStringLiteral("定期入力を保存できませんでした。");
        case Step::SaveBudgets:
            return QStringLiteral("予算を保存できませんでした。");
        case Step::SaveSettings:
            return QStringLiteral("設定を保存できませんでした。");
        case Step::SaveAccounts:
            return QStringLiteral("口座を保存できませんでした。");
    }
    // A step value outside the cases listed falls through to an empty lead line.
    return {};
}

// The file a save refused to write over, by its step.
QString SavedFileName(Step step) {
    switch (step) {
        case Step::SaveRecurring:
            return QStringLiteral("recurring.dat");
        case Step::SaveBudgets:
            return QStringLiteral("budget.dat");
        case Step::SaveSettings:
            return QStringLiteral("ini.ini");
        case Step::SaveAccounts:
            return QStringLiteral("accounts.dat");
        // Every step not listed above, SaveCategoryList and the read steps included, names
        // setting.dat.
        default:
            return QStringLiteral("setting.dat");
    }
}

}  // namespace

QString FailureText(const book::Failure& failure) {
    switch (failure.cause) {
        case Cause::File:
            // Without file details the message is the lead line alone.
            if (failure.file)
                return platform::FileErrorText(Lead(failure.step), *failure.file);
            return Lead(failure.step);
        case Cause::Missing:
            return Lead(failure.step);
        case Cause::ListFull:
            return QStringLiteral(
                       "費目はこれ以上増やせません（%1 まで）。費目設定で使わない費目を"
                       "削除してから、もう一度選んでください。")
                .arg(ledger::CategoryList::kMaxEditable);
        case Cause::UnreadAtStart:
            // For example, a SaveBudgets failure gives the budget lead, a blank line, then the
            // note naming budget.dat as the file kept.
            return Lead(failure.step) +
                   QStringLiteral("\n\n%1 は起動時に読み込めなかったため、上書きしません。")
                       .arg(SavedFileName(failure.step));
    }
    // A cause outside the switch falls back to the lead line alone.
    return Lead(failure.step);
}

std::optional<QString> Worded(const std::optional<book::Failure>& failure) {
    if (!failure)
        return std::nullopt;
    return FailureText(*failure);
}

bool IsWarning(const book::Failure& failure) {
    // Only a missing category list is a warning; every other step is shown as an error.
    return failure.step == Step::FindCategoryList;
}

}  // namespace mainwindow
