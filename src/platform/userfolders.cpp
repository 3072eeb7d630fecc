/*
 * Remembers the last folder used by each kind of file chooser, in a fixed array indexed by the
 * FilePurpose value. It proposes that folder as the start folder while it still exists, and falls
 * back to the documents folder or home otherwise. Read and Write move the array to and from the
 * ini file's Folders section, converting each value through CP932.
 */
#include "platform/userfolders.h"

#include "ledger/cp932.h"
#include "ledger/inifile.h"
#include "platform/textcodec.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {
namespace {

constexpr const char* kSection = "Folders";
// The order must match FilePurpose, because Read and Write use the same index for the key and the
// slot; a new purpose needs a key here and a larger kPurposes.
constexpr const char* kKeys[] = {"statement", "backup", "csv", "pdf", "icon"};

}  // namespace

QString DocumentsFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return folder;
}

QString FolderMemory::StartFolder(FilePurpose purpose) const {
    const QString& last = folders_[static_cast<size_t>(purpose)];
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return DocumentsFolder();
}

void FolderMemory::Remember(FilePurpose purpose, const QString& chosen, bool isFolder) {
    if (chosen.isEmpty())
        return;
    const QFileInfo info(chosen);
    // For a file, its folder is kept: "/a/b/c.csv" stores "/a/b".
    folders_[static_cast<size_t>(purpose)] =
        QDir::cleanPath(isFolder ? info.absoluteFilePath() : info.absolutePath());
}

void FolderMemory::Read(const ledger::IniFile& ini) {
    for (int k = 0; k < kPurposes; ++k) {
        // A missing key leaves the slot as it was.
        if (const std::optional<std::string> value = ini.Value(kSection, kKeys[k]))
            folders_[static_cast<size_t>(k)] = FromCp932(*value);
    }
}

void FolderMemory::Write(ledger::IniFile& ini) const {
    for (int k = 0; k < kPurposes; ++k) {
        const QString& folder = folders_[static_cast<size_t>(k)];
        if (folder.isEmpty())
            continue;
        try {
            const std::string bytes = ToCp932(folder);
            // The key is written only when the stored bytes differ; a name ToCp932 cannot encode
            // throws and is skipped.
            if (ini.Value(kSection, kKeys[k]) != bytes)
                ini.WriteString(kSection, kKeys[k], bytes);
        } catch (const ledger::Cp932Error&) {
        }
    }
}

}  // namespace platform
