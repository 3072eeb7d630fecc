/*
 * Runs backup and restore, both from the window and from the --backup command line. Each window
 * action asks Prompts for a folder, remembers where the next choice should start, has ledger copy
 * the files, and words the outcome for the user. A restore also asks for confirmation and lets
 * ledger::CheckRestore refuse the folder before anything is copied. The command line takes the
 * book's single-instance lock before copying and reports through exit codes: 2 for usage, 3 when
 * the program is running or no folder was made, 1 when files were missed, and 0 with the new
 * folder printed.
 */
#include "backup/backupcommands.h"

#include "ledger/backup.h"
#include "platform/prompts.h"
#include "platform/singleinstance.h"

#include <QFile>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace backup {
namespace {

using Icon = platform::Prompts::Icon;
using Buttons = platform::Prompts::Buttons;
using Answer = platform::Prompts::Answer;

// Puts each failed file on its own line, as the path followed by the reason in full-width
// brackets. The result is empty when nothing failed, so it can be appended to a message as it is.
QString FailureList(const std::vector<ledger::CopyFailure>& failures) {
    QString text;
    for (const ledger::CopyFailure& f : failures) {
        text += QStringLiteral("\n") + QString::fromStdString(f.path.string()) +
                QStringLiteral("（") + QString::fromStdString(f.reason) + QStringLiteral("）");
    }
    return text;
}

}  // namespace

bool MakeBackup(QWidget& window, const ledger::ProgramFolders& book, platform::Prompts& prompts) {
    const QString chosen =
        prompts.ChooseFolder(&window, QStringLiteral("バックアップ作成"),
                             prompts.Folders().StartFolder(platform::FilePurpose::Backup));
    // An empty answer is a cancelled chooser: nothing is remembered and nothing is copied.
    if (chosen.isEmpty())
        return false;
    // Backups are made inside the folder chosen: the next one starts there.
    prompts.Folders().Remember(platform::FilePurpose::Backup, chosen, true);
    // The chosen path is turned into bytes with the file system's encoding, so a folder with a
    // Japanese name reaches std::filesystem under the name it has on disk.
    const ledger::BackupResult result =
        ledger::MakeBackup(book, QFile::encodeName(chosen).toStdString(), std::time(nullptr));
    // An empty folder means no backup folder could be made at all. A backup folder that was made
    // but is missing files is handled below.
    if (result.folder.empty()) {
        prompts.Message(&window, QStringLiteral("Vantrel"),
                        QStringLiteral("この場所には保存できません。別の場所を指定してください。"),
                        Icon::None, Buttons::Ok);
        return false;
    }
    const QString folder = QString::fromStdString(result.folder.string());
    if (!result.failures.empty()) {
        // Never "created" when something is missing: which files, and why.
        prompts.Error(
            &window, QStringLiteral("バックアップに写せなかったファイルがあります。\n\"") + folder +
                         QStringLiteral("\"") + FailureList(result.failures));
        return false;
    }
    prompts.Message(
        &window, QStringLiteral("Vantrel"),
        QStringLiteral("\"") + folder + QStringLiteral("\" フォルダにバックアップを作成しました。"),
        Icon::None, Buttons::Ok);
    return true;
}

Restored RestoreBackup(QWidget& window, const ledger::ProgramFolders& book,
                       platform::Prompts& prompts) {
    const QString chosen =
        prompts.ChooseFolder(&window, QStringLiteral("バックアップ読み込み"),
                             prompts.Folders().StartFolder(platform::FilePurpose::Backup));
    // A cancelled chooser ends the restore before anything is asked or remembered.
    if (chosen.isEmpty())
        return Restored::No;
    // A backup is a folder among others where backups are made: its parent is remembered.
    prompts.Folders().Remember(platform::FilePurpose::Backup, chosen, false);
    // The book is overwritten, so any answer but OK ends the restore before the folder is even
    // checked.
    if (prompts.Message(
            &window, QStringLiteral("確認"),
            QStringLiteral("バックアップデータを読み込みます。現在のデータはすべて上書き"
                           "されますがよろしいですか？\r読み込み後はソフトの再起動が"
                           "必要です"),
            Icon::None, Buttons::OkCancel) != Answer::Ok) {
        return Restored::No;
    }
    const std::filesystem::path folder = QFile::encodeName(chosen).toStdString();
    // Each refusal gets its own message and returns Restored::No. Only RestoreRefusal::None goes
    // on to the copy.
    switch (ledger::CheckRestore(book, folder)) {
        case ledger::RestoreRefusal::InsideTheBook:
            prompts.Error(&window,
                          QStringLiteral("このフォルダは現在のデータの中にあるため読み込めません。"
                                         "バックアップのフォルダを指定してください。\n\n") +
                              chosen);
            return Restored::No;
        case ledger::RestoreRefusal::NotABackup:
            prompts.Message(&window, QStringLiteral("Vantrel"),
                            QStringLiteral("データが存在しません"), Icon::None, Buttons::Ok);
            return Restored::No;
        case ledger::RestoreRefusal::None:
            break;
    }
    const std::vector<ledger::CopyFailure> failures = ledger::Restore(book, folder);
    // Any failed file ends in Restored::No, and the message lists each file with its reason.
    if (!failures.empty()) {
        prompts.Error(
            &window,
            QStringLiteral("バックアップを読み込めませんでした。現在のデータはそのままです。") +
                FailureList(failures));
        return Restored::No;
    }
    prompts.Message(&window, QStringLiteral("Vantrel"),
                    QStringLiteral("データ読み込み完了。ソフトを再起動してください。"), Icon::None,
                    Buttons::Ok);
    // Restored::Yes tells the caller the book on disk was replaced, and the message asks the user
    // to restart.
    return Restored::Yes;
}

int BackupFromCommandLine(int argc, char** argv) {
    // Only one argument may follow --backup: argv[2] is the folder in which the backup is made.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s --backup FOLDER\n", argv[0]);
        return 2;
    }
    // While the program runs on this book, its page and settings are not on the disk yet.
    const ledger::ProgramFolders folders = ledger::ProgramFolders::Locate();
    // The guard stays held until the function returns, so a window start on this book is refused
    // while the copy runs. If the lock is already taken, the command exits with 3.
    platform::SingleInstanceGuard guard(folders.program);
    if (!guard.acquired()) {
        std::fprintf(stderr, "vantrel: the program is running on %s; close it and try again\n",
                     folders.program.c_str());
        return 3;
    }
    // std::time(nullptr) stamps the backup, just as the window's MakeBackup does.
    const ledger::BackupResult result = ledger::MakeBackup(folders, argv[2], std::time(nullptr));
    if (result.folder.empty()) {
        std::fprintf(stderr, "vantrel: no backup folder could be made in %s\n", argv[2]);
        return 3;
    }
    // Every failure is printed before the exit code is chosen, so the whole list is shown.
    for (const ledger::CopyFailure& failure : result.failures) {
        std::fprintf(stderr, "vantrel: not copied: %s: %s\n", failure.path.c_str(),
                     failure.reason.c_str());
    }
    if (!result.failures.empty())
        return 1;
    // On success only the new folder's path goes to stdout, so a script can read it.
    std::printf("%s\n", result.folder.c_str());
    return 0;
}

}  // namespace backup
