#include "output/savecsvfile.h"

#include "ledger/fileerror.h"
#include "ledger/textfile.h"
#include "platform/errortext.h"
#include "platform/prompts.h"

#include <QFile>

namespace output {

CsvSaveResult SaveCsvFile(QWidget& window, platform::Prompts& prompts, const QString& fileName,
                          const std::string& bytes) {
    using Outcome = CsvSaveResult::Outcome;
    // Proposed where the last CSV went, else in the documents folder: the book's own folder
    // is a hidden one.
    platform::FolderMemory& folders = prompts.Folders();
    const QString path = prompts.SaveFile(
        &window, QStringLiteral("CSV書き出し"),
        folders.StartFolder(platform::FilePurpose::Csv) + QLatin1Char('/') + fileName,
        QStringLiteral("CSVファイル (*.csv)"));
    if (path.isEmpty())
        return {};
    folders.Remember(platform::FilePurpose::Csv, path, false);
    try {
        // Whole or not at all: the same atomic writer as the month files.
        ledger::WriteFileAtomic(QFile::encodeName(path).toStdString(), bytes);
    } catch (const ledger::FileError& e) {
        prompts.Error(&window, platform::FileErrorText(
                                   QStringLiteral("CSVファイルを書き出せませんでした。"), e));
        return {Outcome::Failed, path};
    }
    // Where it went, so the file can be found.
    prompts.Message(&window, QStringLiteral("CSV書き出し"),
                    QStringLiteral("次のファイルに書き出しました。\n") + path,
                    platform::Prompts::Icon::Information, platform::Prompts::Buttons::Ok);
    return {Outcome::Written, path};
}

}  // namespace output
