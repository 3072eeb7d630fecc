/*
 * Finds the book's program folder and keeps it in order. Locate reads VANTREL_HOME, the
 * executable's folder and the user's data folder, and passes them to Choose, which picks one.
 * StartNewBook seeds a book that has nothing yet with a copy of a default category list.
 * RemoveLeftoverTemporaries sweeps up the atomic writer's temporary files, matching month files in
 * the data folder and a fixed set of names in the program folder. EnsureFolder creates any missing
 * folders with mode 0700.
 */
#include "folders.h"

#include <sys/stat.h>
#include <cerrno>

#include "fileerror.h"
#include "textfile.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace ledger {

ProgramFolders ProgramFolders::Choose(const std::filesystem::path& explicitHome,
                                      const std::filesystem::path& executableFolder,
                                      const std::filesystem::path& userDataFolder) {
    // The explicit home is resolved against the current directory at this moment and normalised,
    // so "book/../b" becomes "<cwd>/b".
    if (!explicitHome.empty())
        return {std::filesystem::absolute(explicitHome).lexically_normal()};
    std::error_code ec;
    // With the error-code form of exists, a folder that cannot be examined counts as not holding
    // setting.dat instead of throwing.
    if (!executableFolder.empty() &&
        std::filesystem::exists(executableFolder / "setting.dat", ec)) {
        return {executableFolder};
    }
    return {userDataFolder};
}

std::filesystem::path ProgramFolders::UserDataFolder() {
    // XDG_DATA_HOME counts only when it is an absolute path; an empty or relative value falls
    // through to HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/')
        return std::filesystem::path(xdg) / "vantrel";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".local" / "share" / "vantrel";
    // Without a usable HOME, the book goes under the current directory.
    return std::filesystem::current_path() / "vantrel";
}

std::filesystem::path ProgramFolders::ExecutableFolder() {
    std::error_code ec;
    // /proc/self/exe names the running binary on Linux; when it cannot be read, the result is
    // empty, and Choose then skips the executable's folder.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

ProgramFolders ProgramFolders::Locate() {
    std::filesystem::path explicitHome;
    if (const char* home = std::getenv("VANTREL_HOME"); home != nullptr)
        explicitHome = home;
    return Choose(explicitHome, ExecutableFolder(), UserDataFolder());
}

std::filesystem::path ProgramFolders::InstalledCategoryList(
    const std::filesystem::path& executableFolder) {
    // For /usr/local/bin this gives /usr/local/share/vantrel/setting.dat. An executable in a
    // folder not named "bin" has no installed list.
    if (executableFolder.empty() || executableFolder.filename() != "bin")
        return {};
    std::filesystem::path list =
        executableFolder.parent_path() / "share" / "vantrel" / "setting.dat";
    std::error_code ec;
    return std::filesystem::is_regular_file(list, ec) ? list : std::filesystem::path();
}

bool ProgramFolders::StartNewBook(const std::filesystem::path& defaults) const {
    std::error_code ec;
    // Either file existing marks the book as the user's. An error from exists counts as not
    // existing.
    if (defaults.empty() || std::filesystem::exists(CategoryFile(), ec) ||
        std::filesystem::exists(Data(), ec)) {
        return false;
    }
    const std::optional<std::string> bytes = ReadWholeFile(defaults);
    if (!bytes)
        return false;  // gone since it was found: the opening reports the missing list
    // A new book may have no program folder yet, so it is created before the write.
    EnsureFolder(program);
    WriteFileAtomic(CategoryFile(), *bytes);
    return true;
}

namespace {

// For example "202403.csv": ten characters, six digits, then ".csv". The digits are not checked as
// a real month.
bool IsMonthFileName(std::string_view name) {
    if (name.size() != 10 || !name.ends_with(".csv"))
        return false;
    for (size_t k = 0; k < 6; ++k) {
        if (name[k] < '0' || name[k] > '9')
            return false;
    }
    return true;
}

// The target's name when `name` is a temporary file of the atomic writer: "." + target +
// "." + six letters or digits (mkstemp's pattern).
std::string_view TemporaryTarget(std::string_view name) {
    constexpr size_t kSuffix = 7;  // ".XXXXXX"
    // For ".202403.csv.a1B2c3", the '.' stands seven from the end and is followed by six letters
    // or digits, so the target is "202403.csv". A name of eight characters or fewer cannot hold
    // both a target and the suffix.
    if (name.size() <= 1 + kSuffix || name.front() != '.' || name[name.size() - kSuffix] != '.')
        return {};
    for (size_t k = name.size() - kSuffix + 1; k < name.size(); ++k) {
        const char c = name[k];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return {};
    }
    return name.substr(1, name.size() - 1 - kSuffix);
}

template <class IsTarget>
int RemoveTemporaries(const std::filesystem::path& folder, IsTarget isTarget) {
    int removed = 0;
    std::error_code ec;
    // A folder that cannot be listed yields no entries and so removes nothing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        std::string_view target = TemporaryTarget(name);
        std::error_code typeEc;
        // A directory or other non-regular entry that happens to match a target's pattern is left
        // alone.
        if (target.empty() || !isTarget(target) || !entry.is_regular_file(typeEc))
            continue;
        std::error_code removeEc;
        if (std::filesystem::remove(entry.path(), removeEc))
            ++removed;
    }
    return removed;
}

}  // namespace

int ProgramFolders::RemoveLeftoverTemporaries() const {
    // Month temporaries are matched by name shape in the data folder; the program folder's are
    // matched only by the fixed names below.
    return RemoveTemporaries(Data(), IsMonthFileName) +
           RemoveTemporaries(program, [](std::string_view target) {
               // (~net.pending: the network import's state, see netimport/replystate.h.)
               if (target == "setting.dat" || target == "ini.ini" || target == "~net.pending")
                   return true;
               for (const char* name : kExtraBookFiles) {
                   if (target == name)
                       return true;
               }
               return false;
           });
}

void EnsureFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec))
        return;
    // Each missing folder is made private to the user, whatever the umask: the book's money
    // is nobody else's to read. Folders that exist already are left as they are.
    std::filesystem::path made;
    // The path is rebuilt one component at a time from its root, so each missing level is made and
    // given 0700 separately.
    for (const std::filesystem::path& part : folder) {
        made /= part;
        if (std::filesystem::is_directory(made, ec))
            continue;
        // EEXIST is passed over, so a folder made between the check and mkdir is no error. chmod
        // then sets 0700, because mkdir's mode is narrowed by the umask.
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
            throw FileError(made, errno);
        ::chmod(made.c_str(), 0700);
    }
    // A component that exists but is not a directory also gives EEXIST above; this final check
    // turns that case into ENOTDIR.
    if (!std::filesystem::is_directory(folder, ec))
        throw FileError(folder, ENOTDIR);
}

}  // namespace ledger
