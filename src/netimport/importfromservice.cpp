/*
 * Runs NET機能 on the program's side. It merges a reply an earlier run left, shows the import
 * dialog, merges the new reply into the month files, and tells the user what was added, held,
 * refused or lost. OfferPendingReply and ImportFromService both go through MergeAndReport, passing
 * it the reply state to record with the merge. The reply file is not removed here, so messages can
 * point the user to it. When the user declines to merge a reply still owed, no new request is
 * made.
 */
#include "netimport/importfromservice.h"

#include "ledger/fileerror.h"
#include "netimport/fetchreply.h"
#include "netimport/netimport.h"
#include "netimport/netimportdialog.h"
#include "netimport/netsettings.h"
#include "netimport/replystate.h"
#include "platform/errortext.h"
#include "platform/objectnames.h"
#include "platform/prompts.h"
#include "platform/textcodec.h"

#include <QWidget>

namespace netimport {
namespace {

// At most this many unsaved lines are listed in a message; the reply file holds them all.
constexpr size_t kListedLines = 20;

// A line as a message shows it: a few dozen characters at most (a refused line may be long).
QString ShownLine(const std::string& line) {
    // At most 120 bytes are decoded, then at most 60 characters shown. A 200-byte line is cut to
    // its first 120 bytes and, being longer than 120, shown as 60 characters and 「…」; a 50-byte
    // line is shown whole.
    QString text = platform::FromCp932(line.substr(0, 120));
    if (text.size() > 60 || line.size() > 120)
        text = text.left(60) + QStringLiteral("…");
    return text;
}

QString LineList(const QString& heading, const std::vector<UnsavedLine>& lines,
                 const std::filesystem::path& replyFile) {
    // The heading's %1 is the full count, while only the first kListedLines lines are listed: with
    // 25 lines it says 25, lists 20 and ends with 「…」.
    QString text = heading.arg(lines.size());
    for (size_t i = 0; i < lines.size() && i < kListedLines; ++i) {
        text += QStringLiteral("\n") + ShownLine(lines[i].line) + QStringLiteral("（") +
                QString::fromStdString(lines[i].reason) + QStringLiteral("）");
    }
    if (lines.size() > kListedLines)
        text += QStringLiteral("\n…");
    // The path closes the message, since lines not listed are only in the reply file.
    return text +
           QStringLiteral(
               "\n\n受信したデータは次のファイルに残っています。次に NET機能で"
               "受信する前に控えてください。\n") +
           QString::fromStdString(replyFile.string());
}

QString FilePlace(const std::filesystem::path& replyFile) {
    return QStringLiteral("受信したデータは次のファイルに残っています。\n") +
           QString::fromStdString(replyFile.string());
}

// Merges the reply file into the book, shows the page again and says what was not written.
// The state beside the reply file moves on only when the file could be read (a reply that
// could not be read stays owed). Returns what was merged.
MergeResult MergeAndReport(QWidget& window, const ledger::MonthStore& store,
                           const ledger::CategoryList& categories,
                           const std::filesystem::path& replyFile, platform::Prompts& prompts,
                           const std::function<void()>& afterMerge, ReplyState nextState,
                           bool transferFailed) {
    // Stays default-constructed when the reply cannot be read, so after the read error no counts
    // or lists are reported.
    MergeResult merged;
    // Set by MergeReplyFile when the state could not be saved; the merge result still comes back
    // and is reported.
    std::optional<ledger::FileError> stateError;
    try {
        merged = MergeReplyFile(replyFile, store, categories, nextState, stateError);
    } catch (const ledger::FileError& e) {
        prompts.Error(&window,
                      platform::FileErrorText(QStringLiteral("受信したデータを読めません。"), e));
    }
    // Called even when the read failed, so the page shows the month files as they are now before
    // any message about the merge.
    afterMerge();
    if (stateError) {
        prompts.Error(&window,
                      platform::FileErrorText(QStringLiteral("取り込みの状態を保存できません。"),
                                              *stateError));
    }
    // When the transfer itself failed, the caller's own message already says the batch will be
    // fetched again, so the cut line is not reported as well.
    if (merged.cutLastLine && !transferFailed) {
        prompts.Error(&window,
                      QStringLiteral("受信したデータの最後の行が途中で切れていたため、その行は"
                                     "家計簿に加えませんでした。次に「データ取り込み」を押すと、"
                                     "サービスが送ったデータを受け取り直します。\n") +
                          FilePlace(replyFile));
    }
    if (!merged.unsaved.empty()) {
        prompts.Error(
            &window, LineList(QStringLiteral("次のデータは家計簿に書き込めませんでした（%1 件）。"),
                              merged.unsaved, replyFile));
    }
    if (!merged.held.empty()) {
        // Never dropped in silence: kept in the held file until the user decides.
        QString text =
            QStringLiteral("次のデータは、そのままでは家計簿に書けないため保留しました（%1 件）。")
                .arg(merged.held.size());
        for (size_t i = 0; i < merged.held.size() && i < kListedLines; ++i) {
            text += QStringLiteral("\n") + ShownLine(merged.held[i].line) + QStringLiteral("（") +
                    QString::fromStdString(merged.held[i].reason) + QStringLiteral("）");
        }
        if (merged.held.size() > kListedLines)
            text += QStringLiteral("\n…");
        // Unlike LineList, this points to the held file, where these lines stay until the user
        // decides, not to the reply file.
        text += QStringLiteral(
                    "\n\n保留したデータは消えません。メニューの「NET機能の保留データ」で、費目を"
                    "選んで書き込むか、そのまま書き込むかを決められます。次のファイルに残して"
                    "います。\n") +
                QString::fromStdString(HeldFile(replyFile).string());
        // A warning, not an error: the held lines are kept, not lost.
        prompts.Message(&window, QStringLiteral("NET機能"), text, platform::Prompts::Icon::Warning,
                        platform::Prompts::Buttons::Ok);
    }
    if (!merged.refused.empty()) {
        prompts.Error(&window, LineList(QStringLiteral("次の行は家計簿に書ける文字や長さではない"
                                                       "ため、取り込みませんでした（%1 件）。"),
                                        merged.refused, replyFile));
    }
    return merged;
}

}  // namespace

PendingReply OfferPendingReply(QWidget& window, const ledger::MonthStore& store,
                               const ledger::CategoryList& categories,
                               const std::filesystem::path& replyFile, platform::Prompts& prompts,
                               const std::function<void()>& afterMerge) {
    // Only Unmerged and Broken mean a reply is still owed to the book; any other state offers
    // nothing.
    const ReplyState state = ReadReplyState(replyFile);
    if (state != ReplyState::Unmerged && state != ReplyState::Broken)
        return PendingReply::None;
    const QString question =
        QStringLiteral(
            "前回の NET機能の取り込みが、家計簿に加える前に終わっています。\n"
            "受信したデータを家計簿に加えますか？（すでにある行は加えません）\n") +
        QString::fromStdString(replyFile.string());
    if (prompts.Message(&window, QStringLiteral("確認"), question,
                        platform::Prompts::Icon::Question,
                        platform::Prompts::Buttons::YesNo) != platform::Prompts::Answer::Yes) {
        return PendingReply::Declined;
    }
    // A Broken state counts as a failed transfer, so the cut last line is left to the note added
    // below rather than reported separately.
    const MergeResult merged =
        MergeAndReport(window, store, categories, replyFile, prompts, afterMerge, AfterMerge(state),
                       state == ReplyState::Broken);
    // merged.added is 0 when the reply could not be read; the read error has been shown by then.
    QString text =
        QStringLiteral("前回受信したデータを家計簿に加えました（%1 件）。").arg(merged.added);
    if (merged.alreadyThere > 0)
        text += QStringLiteral("\n%1 件はすでに家計簿にありました。").arg(merged.alreadyThere);
    if (state == ReplyState::Broken) {
        text += QStringLiteral(
            "\n取り込みが途中で終わっていたため、次に NET機能の「データ取り込み」を押すと、"
            "そのときサービスが送ったデータを受け取り直します。");
    }
    prompts.Message(&window, QStringLiteral("NET機能"), text, platform::Prompts::Icon::Information,
                    platform::Prompts::Buttons::Ok);
    return PendingReply::Merged;
}

ImportResult ImportFromService(QWidget& window, ledger::IniFile& ini,
                               const ledger::MonthStore& store,
                               const ledger::CategoryList& categories,
                               const std::filesystem::path& replyFile, platform::Prompts& prompts,
                               const std::function<void()>& afterMerge,
                               const std::function<PhoneExtras(bool shareBudget)>& phoneExtras) {
    ImportResult result;
    // A reply that is not in the book yet comes before anything else, and no request writes
    // over it.
    switch (OfferPendingReply(window, store, categories, replyFile, prompts, afterMerge)) {
        case PendingReply::Declined:
            // Declined ends the command before the dialog opens, so the net fields are neither
            // read nor written back.
            prompts.Error(&window, QStringLiteral("前回受信したデータを家計簿に加えるまで、"
                                                  "NET機能で新しいデータは受信しません。\n") +
                                       QString::fromStdString(replyFile.string()));
            return result;
        case PendingReply::Merged:
            // A merged leftover reply may have changed the month files even if the dialog is then
            // cancelled, so requested is set.
            result.requested = true;
            break;
        case PendingReply::None:
            break;
    }

    // The dialog is made once as a child of window, named fnet, and found again on later runs, so
    // what it holds lasts between uses.
    NetImportDialog& dialog = platform::ChildOnFirstUse<NetImportDialog>(
        window, "fnet", [&] { return new NetImportDialog(replyFile, prompts, &window); });
    NetFields fields = ReadNetFields(ini);
    if (const std::optional<ImportRequest> request =
            dialog.Run(fields, window.frameGeometry().topLeft(), [&](bool shareBudget) {
                return PhoneCatalog(categories,
                                    phoneExtras ? phoneExtras(shareBudget) : PhoneExtras());
            })) {
        result.requested = true;
        // next starts as the state that follows the one on disk. If a resend is not offered, it
        // becomes None whatever else happened. If the server refused a plain fetch, it becomes
        // None; if it refused a resend, ResendOwed.
        ReplyState next = AfterMerge(ReadReplyState(replyFile));
        // Nothing is owed when asking again would never bring the batch, or when the server
        // refused a fetch (a wrong password): then nothing was sent or forgotten.
        if (request->resendNotOffered || (request->refusedByServer && !request->resend))
            next = ReplyState::None;
        else if (request->refusedByServer)
            next = ReplyState::ResendOwed;  // the batch is still to be fetched
        const MergeResult merged = MergeAndReport(window, store, categories, replyFile, prompts,
                                                  afterMerge, next, request->failure.has_value());
        result.added = merged.added;
        // Exactly one message follows, in this order of precedence: resend not offered, refused by
        // the server, another failure (saying how many were still added), then a new fetch or a
        // resend that succeeded.
        if (request->resendNotOffered) {
            prompts.Error(&window,
                          QStringLiteral("このサービスは、途中で終わった取り込みのデータを送り直せ"
                                         "ません。前回の取り込みで受け取れなかったデータは、"
                                         "サービスから消えている可能性があります。\n") +
                              *request->failure);
        } else if (request->failure && request->refusedByServer) {
            prompts.Error(&window,
                          QStringLiteral("データの取り込みに失敗しました。\n") + *request->failure);
        } else if (request->failure) {
            prompts.Error(&window,
                          QStringLiteral("データの取り込みに失敗しました。\n") + *request->failure +
                              QStringLiteral("\n\n受け取れたデータ（%1 件）は家計簿に加えました。"
                                             "次に「データ取り込み」を押すと、サービスが送った"
                                             "データを受け取り直します。\n")
                                  .arg(merged.added) +
                              FilePlace(replyFile));
        } else if (!request->resend) {
            // What the import did, counted: written, kept for a decision, already there.
            QString text = QStringLiteral("家計簿に加えました（%1 件）。").arg(merged.added);
            if (!merged.held.empty())
                text += QStringLiteral("\n%1 件は保留しました。").arg(merged.held.size());
            if (merged.alreadyThere > 0)
                text +=
                    QStringLiteral("\n%1 件はすでに家計簿にありました。").arg(merged.alreadyThere);
            prompts.Message(&window, QStringLiteral("NET機能"), text,
                            platform::Prompts::Icon::Information, platform::Prompts::Buttons::Ok);
        } else if (request->resend) {
            QString text = QStringLiteral(
                               "前回途中で終わった取り込みのデータを受け取り直し、"
                               "家計簿に加えました（%1 件）。")
                               .arg(merged.added);
            if (merged.alreadyThere > 0)
                text +=
                    QStringLiteral("\n%1 件はすでに家計簿にありました。").arg(merged.alreadyThere);
            text += QStringLiteral("\n新しいデータは、もう一度「データ取り込み」で取り込めます。");
            prompts.Message(&window, QStringLiteral("NET機能"), text,
                            platform::Prompts::Icon::Information, platform::Prompts::Buttons::Ok);
        }
    }
    // The fields are written back whether or not a request went out; a refusal comes back as text
    // and is shown.
    if (std::optional<QString> refused = WriteNetFields(ini, fields))
        prompts.Error(&window, *refused);
    return result;
}

}  // namespace netimport
