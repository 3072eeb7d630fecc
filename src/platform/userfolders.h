#pragma once

#include <QString>

#include <array>

namespace ledger {
class IniFile;
}

namespace platform {

// Where the program proposes the files it writes for the user (a CSV export, a printed
// book as PDF): the documents folder, else the home folder when there is none.
QString DocumentsFolder();

// What a file chooser is for: each purpose starts where its last choice was made.
enum class FilePurpose { Statement, Backup, Csv, Pdf, Icon };

// The folder each kind of file chooser last chose in, kept in ini.ini ([Folders], one key a
// purpose) so the next start begins there too. A folder that no longer exists is never
// proposed: the chooser starts in the documents folder (or home) instead.
class FolderMemory {
public:
    // The folder to start the chooser for `purpose` in.
    QString StartFolder(FilePurpose purpose) const;
    // `chosen` is the file or folder the user picked; its folder is remembered (a folder
    // itself when `isFolder`). An empty choice (cancelled) changes nothing.
    void Remember(FilePurpose purpose, const QString& chosen, bool isFolder);

    // From and into ini.ini. A folder whose name has no Shift-JIS form is not written: the
    // one written before stays.
    void Read(const ledger::IniFile& ini);
    void Write(ledger::IniFile& ini) const;

private:
    static constexpr int kPurposes = 5;
    std::array<QString, kPurposes> folders_;
};

}  // namespace platform
