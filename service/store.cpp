/*
 * Keeps each ID's data in its own folder under a root: a password hash, a CSV of entries appended
 * one line at a time, the batch last sent, a sequence counter, recently seen identities, members
 * with their own password hashes, sessions and a catalog. A Store is built for one ID, one fixed
 * "now" and one source. Its constructor takes an exclusive flock on one of 256 lock files chosen
 * by a hash of the ID, loads this ID's recent failed attempts from that file and removes
 * half-written temporaries, and the lock is held until the destructor. Every password check goes
 * through Verify, which records or clears failures in the lock file, and checks answer Throttled
 * once kMaxFailures is reached within kFailureWindow. Whole files are replaced through the
 * ledger's atomic write; only Append writes in place.
 */
#include "store.h"

#include "ledger/exchangetext.h"
#include "ledger/fileerror.h"
#include "ledger/textfile.h"

#include <crypt.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace service {

// Lowercase hex, two characters per byte, so byte 0xA3 gives "a3". The result has no spaces and
// can be used as a file name or as one word of a space-separated line.
std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
    }
    return out;
}

// The inverse of Hex. Only lowercase digits are accepted, so "A3" and any odd length give nullopt,
// and an empty input gives an empty string.
std::optional<std::string> FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::string out;
    for (size_t i = 0; i < hex.size(); i += 2) {
        int value = 0;
        for (char c : hex.substr(i, 2)) {
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                     : -1;
            if (digit < 0)
                return std::nullopt;
            // For example, "a3" gives 10 * 16 + 3 = 163.
            value = value * 16 + digit;
        }
        out += static_cast<char>(value);
    }
    return out;
}

namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, int error) {
    throw std::runtime_error(path.string() + ": " + std::strerror(error));
}

// A missing file reads as an empty string, so callers treat absent and empty alike. The ledger's
// FileError is turned into runtime_error so that callers see a single exception type.
std::string ReadOrEmpty(const std::filesystem::path& path) {
    try {
        return ledger::ReadWholeFile(path).value_or(std::string());
    } catch (const ledger::FileError& e) {
        throw std::runtime_error(e.what());
    }
}

void Write(const std::filesystem::path& path, std::string_view bytes) {
    try {
        ledger::WriteFileAtomic(path, bytes);
    } catch (const ledger::FileError& e) {
        throw std::runtime_error(e.what());
    }
}

// A salted yescrypt hash at libxcrypt's default cost, as Debian's /etc/shadow keeps: slow
// enough that a stolen store does not give its passwords away cheaply.
std::string HashPassword(std::string_view password) {
    // A count of 0 takes the library's default cost, and a null random-bytes pointer makes
    // libxcrypt draw the salt bytes itself.
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    if (crypt_gensalt_rn("$y$", 0, nullptr, 0, salt, sizeof salt) == nullptr)
        throw std::runtime_error(std::string("crypt_gensalt: ") + std::strerror(errno));
    crypt_data data{};
    const std::string text(password);
    const char* hash = crypt_rn(text.c_str(), salt, &data, sizeof data);
    // libxcrypt can report failure with a string starting with '*' as well as with null, so both
    // are checked.
    if (hash == nullptr || hash[0] == '*')
        throw std::runtime_error("crypt failed");
    return hash;
}

// Also checks the SHA-512 hashes that earlier versions kept.
bool PasswordMatches(std::string_view password, const std::string& stored) {
    crypt_data data{};
    const std::string text(password);
    // The stored hash is passed as the setting, so crypt reuses its method, cost and salt, and the
    // right password reproduces the stored string exactly.
    const char* hash = crypt_rn(text.c_str(), stored.c_str(), &data, sizeof data);
    return hash != nullptr && hash[0] != '*' && stored == hash;
}

// Hashed against for an ID that does not exist, so that its refusal takes as long as a wrong
// password's and the time does not tell which IDs exist.
constexpr const char* kUnknownIdSetting = "$y$j9T$aSQbqJ3b3X5R9FqUuZ1bL.$";

// The ID's lock file: one of 256, by a hash of the ID, so that the folder of lock files stays
// small whatever IDs are tried.
std::string LockName(std::string_view id) {
    // These are the 32-bit FNV-1a offset basis and prime. Only the low byte is kept, so different
    // IDs may share a lock file; that only makes them wait for each other.
    uint32_t hash = 2166136261u;  // FNV-1a
    for (char c : id) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    // For example, a low byte of 0x0F gives the lock file "0f".
    return Hex(std::string(1, static_cast<char>(hash & 0xFF)));
}

std::string ReadAll(int fd) {
    std::string bytes;
    char buffer[4096];
    // Reads from offset 0 with pread, so the descriptor's own offset is neither used nor moved.
    // The loop stops at the first return of 0 or -1.
    for (ssize_t n; (n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(bytes.size()))) > 0;)
        bytes.append(buffer, static_cast<size_t>(n));
    return bytes;
}

// A new file's name is durable only once its folder is synced. errno is saved before close so that
// close cannot overwrite it.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        Fail(folder, errno);
    const int rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (rc != 0)
        Fail(folder, error);
}

// The attempts a lock file holds: one "hexid count first hexsource" line per ID and source
// that failed lately ("-" for no source).
struct Attempts {
    // Stored as hex so that an ID with spaces still splits as a single field.
    std::string hexId;
    int count = 0;
    // When the current window's first failure happened, in seconds.
    long long first = 0;
    std::string hexSource = "-";
};

// Lines with fewer than three readable fields are skipped, a missing fourth field becomes "-", and
// an empty file gives no attempts.
std::vector<Attempts> ReadAttempts(int lockFd) {
    std::vector<Attempts> all;
    std::istringstream lines(ReadAll(lockFd));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        Attempts a;
        if (!(fields >> a.hexId >> a.count >> a.first))
            continue;
        if (!(fields >> a.hexSource))
            a.hexSource = "-";
        all.push_back(a);
    }
    return all;
}

// An empty source maps to "-", the same value an Attempts line without a source gets.
std::string SourceKey(std::string_view source) {
    return source.empty() ? std::string("-") : Hex(source);
}

}  // namespace

// Order matters: the attempts are read only after the lock is held, so no other Store sharing this
// lock file can be rewriting them at the same time.
Store::Store(std::filesystem::path root, std::string id, std::time_t now, std::string source)
    : root_(std::move(root)), id_(std::move(id)), now_(now), source_(std::move(source)) {
    std::error_code ec;
    std::filesystem::create_directories(root_ / "locks", ec);
    if (ec)
        throw std::runtime_error((root_ / "locks").string() + ": " + ec.message());
    const std::filesystem::path lockPath = root_ / "locks" / LockName(id_);
    lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ < 0)
        Fail(lockPath, errno);
    // flock is retried when interrupted. On any other error the descriptor is closed here, since a
    // throwing constructor never runs the destructor.
    while (::flock(lockFd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            const int error = errno;
            ::close(lockFd_);
            Fail(lockPath, error);
        }
    }
    // This ID's failed attempts from this source within the window.
    const std::string hex = Hex(id_);
    const std::string from = SourceKey(source_);
    // Only a line for this ID and source whose window is still open counts, and if several match,
    // the last one wins. A line with first = 1000 is ignored once now reaches 1000 +
    // kFailureWindow.
    for (const Attempts& a : ReadAttempts(lockFd_)) {
        if (a.hexId == hex && a.hexSource == from &&
            now_ - static_cast<std::time_t>(a.first) < kFailureWindow) {
            failures_ = a.count;
            firstFailure_ = static_cast<std::time_t>(a.first);
        }
    }
    RemoveLeftovers();
}

// Closing the descriptor releases the flock taken in the constructor.
Store::~Store() {
    ::close(lockFd_);  // releases the lock
}

std::filesystem::path Store::Folder() const {
    // For example, the ID "ab" maps to "id-6162".
    return root_ / ("id-" + Hex(id_));
}

bool Store::Exists() const {
    // A password file that exists but is empty counts as no account.
    return !ReadOrEmpty(Folder() / "password").empty();
}

// With a window of 600 s, a first failure at 1000 and now at 1400, the result is 200. The floor of
// 1 keeps a throttled answer from ever being 0, which means not throttled.
std::time_t Store::RetryAfter() const {
    return failures_ >= kMaxFailures
               ? std::max<std::time_t>(1, firstFailure_ + kFailureWindow - now_)
               : 0;
}

Store::Access Store::Check(std::string_view password) {
    if (RetryAfter() > 0)
        return Access::Throttled;
    // An unknown ID reads as an empty hash, which Verify refuses after the same hashing work.
    return Verify(password, ReadOrEmpty(Folder() / "password"));
}

Store::Access Store::Verify(std::string_view password, const std::string& stored) {
    // A missing setting costs the same hashing as a wrong password, so that the time of the
    // answer does not tell which it was.
    const bool matches = !stored.empty() ? PasswordMatches(password, stored)
                                         : (PasswordMatches(password, kUnknownIdSetting), false);
    // Each refusal, including one for an unknown ID or member, counts toward this ID's and
    // source's throttle.
    if (!matches) {
        RecordFailure();
        return Access::Refused;
    }
    ClearFailures();
    return Access::Granted;
}

// The first password given for an ID that has none becomes its password. Registering does not
// change the recorded failures.
Store::Access Store::CheckOrRegister(std::string_view password) {
    if (RetryAfter() > 0)
        return Access::Throttled;
    if (Exists())
        return Check(password);
    const std::filesystem::path folder = Folder();
    std::error_code ec;
    // Not recursive: an existing folder is not an error, but a missing root makes this throw.
    std::filesystem::create_directory(folder, ec);
    if (ec)
        throw std::runtime_error(folder.string() + ": " + ec.message());
    Write(folder / "password", HashPassword(password));
    return Access::Granted;
}

void Store::RecordFailure() {
    // A new window starts when there are no failures yet or the old window has passed. For
    // example, 3 failures in an open window become 4, keeping the same first time.
    if (failures_ == 0 || now_ - firstFailure_ >= kFailureWindow) {
        failures_ = 0;
        firstFailure_ = now_;
    }
    ++failures_;
    WriteAttempts();
}

// Skips rewriting the lock file when nothing has been recorded.
void Store::ClearFailures() {
    if (failures_ == 0)
        return;
    failures_ = 0;
    WriteAttempts();
}

// Rewrites the lock file's attempts: this ID's current count, and those of the other IDs
// whose window has not passed (the rest are forgotten, so the file stays small). A kill half
// way loses only attempts, never entries.
void Store::WriteAttempts() {
    // Other lines are re-read from the file rather than kept from the constructor, so attempts
    // written by other IDs sharing this lock file are preserved.
    const std::string hex = Hex(id_);
    const std::string from = SourceKey(source_);
    std::string kept;
    for (const Attempts& a : ReadAttempts(lockFd_)) {
        if ((a.hexId != hex || a.hexSource != from) &&
            now_ - static_cast<std::time_t>(a.first) < kFailureWindow) {
            kept += a.hexId + ' ' + std::to_string(a.count) + ' ' + std::to_string(a.first) + ' ' +
                    a.hexSource + '\n';
        }
    }
    if (failures_ > 0) {
        kept += hex + ' ' + std::to_string(failures_) + ' ' +
                std::to_string(static_cast<long long>(firstFailure_)) + ' ' + from + '\n';
    }
    // The file is truncated and then rewritten from offset 0. A kill between the two leaves an
    // empty file, which loses only the counts.
    if (::ftruncate(lockFd_, 0) != 0 ||
        ::pwrite(lockFd_, kept.data(), kept.size(), 0) != static_cast<ssize_t>(kept.size())) {
        Fail(root_ / "locks" / LockName(id_), errno);
    }
}

// A write killed half way leaves ".name.XXXXXX" in the ID's folder; none of them belongs to a
// writer that still runs, since this one holds the ID's lock.
void Store::RemoveLeftovers() const {
    std::error_code ec;
    // The error_code overload makes a missing folder, as for an unregistered ID, give an empty
    // loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec)) {
        const std::string name = entry.path().filename().string();
        for (const char* target : {".entries.csv.", ".sent.csv.", ".password.", ".sequence.",
                                   ".identities.", ".members.", ".sessions.", ".catalog."}) {
            // Exactly six characters must follow the prefix, so ".sequence.a1B2c3" is removed
            // while ".sequence.bak" is not.
            if (name.starts_with(target) && name.size() == std::strlen(target) + 6) {
                std::error_code ignored;
                std::filesystem::remove(entry.path(), ignored);
            }
        }
    }
}

std::string Store::Entries() const {
    return ReadOrEmpty(Folder() / "entries.csv");
}

// Returns false, without writing, when the line would take the file past kMaxExchangeBytes. It
// returns true only after the line has been synced to disk.
bool Store::Append(std::string_view line) {
    const std::filesystem::path path = Folder() / "entries.csv";
    std::error_code ec;
    // This is checked before open creates the file, so the folder is synced only when the file is
    // new.
    const bool created = !std::filesystem::exists(path, ec);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        Fail(path, errno);
    auto fail = [&](int error) {
        ::close(fd);
        Fail(path, error);
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        fail(errno);
    // An append killed half way leaves a line without its break. It was never confirmed to
    // the phone, and the import would leave it out: it goes, so that this line starts clean.
    // (A last line of more than 64 KiB is no line the service wrote, and is left alone.)
    off_t size = st.st_size;
    char last = '\n';
    // A short read that sets no errno is reported as EIO.
    if (size > 0 && ::pread(fd, &last, 1, size - 1) != 1)
        fail(errno == 0 ? EIO : errno);
    if (last != '\n') {
        // For a 100-byte file ending in 'x' whose last break is at index 79, size becomes 80 and
        // 20 bytes are cut. With no break at all, a file of 64 KiB or less is emptied, and a
        // bigger one is left as it is.
        const off_t from = std::max<off_t>(0, size - 64 * 1024);
        std::string tail(static_cast<size_t>(size - from), '\0');
        if (::pread(fd, tail.data(), tail.size(), from) != static_cast<ssize_t>(tail.size()))
            fail(errno == 0 ? EIO : errno);
        const size_t lastBreak = tail.rfind('\n');
        if (lastBreak != std::string::npos)
            size = from + static_cast<off_t>(lastBreak) + 1;
        else if (from == 0)
            size = 0;
        if (size != st.st_size && ::ftruncate(fd, size) != 0)
            fail(errno);
    }
    // Lines end in CRLF. HasIdentity, Waiting and RemoveIdentity look for ",identity\r\n", so the
    // identity is expected to be the line's last field.
    const std::string added = std::string(line) + "\r\n";
    // The limit is checked against the size after any torn tail has been cut.
    if (static_cast<size_t>(size) + added.size() > ledger::kMaxExchangeBytes) {
        ::close(fd);
        return false;
    }
    if (::pwrite(fd, added.data(), added.size(), size) != static_cast<ssize_t>(added.size()))
        fail(errno == 0 ? ENOSPC : errno);
    if (::fdatasync(fd) != 0)
        fail(errno);
    ::close(fd);
    if (created)
        SyncFolder(Folder());
    return true;
}

// The sent text must still be the start of the entries; otherwise this throws and changes nothing.
// sent.csv is written before entries.csv is trimmed, so a kill in between leaves the batch in both
// files rather than in neither. An empty batch just deletes sent.csv.
void Store::RemoveSent(std::string_view sent) {
    const std::string entries = Entries();
    if (!std::string_view(entries).starts_with(sent))
        throw std::runtime_error("the entries changed while they were sent");
    if (sent.empty()) {
        std::error_code ec;
        std::filesystem::remove(Folder() / "sent.csv", ec);
        return;
    }
    Write(Folder() / "sent.csv", sent);
    Write(Folder() / "entries.csv", std::string_view(entries).substr(sent.size()));
}

bool Store::HasIdentity(std::string_view identity) const {
    // True while the identity still ends a waiting entry, or was noted less than kIdentityDays
    // ago.
    const std::string field = "," + std::string(identity) + "\r\n";
    if (Entries().find(field) != std::string::npos)
        return true;
    std::istringstream lines(ReadOrEmpty(Folder() / "identities"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string kept;
        long long when = 0;
        if (fields >> kept >> when && kept == identity &&
            now_ - static_cast<std::time_t>(when) < kIdentityDays * 24 * 60 * 60)
            return true;
    }
    return false;
}

std::string Store::NextIdentity() {
    const std::filesystem::path path = Folder() / "sequence";
    long long next = 1;
    // A missing or unreadable file gives 1, and smaller values are raised to 1. For example, a
    // file holding "7" returns "s:7" and stores 8.
    std::istringstream(ReadOrEmpty(path)) >> next;
    next = std::max(next, 1LL);
    // Taken before the entry is written: a kill in between leaves a gap, never a repeat.
    Write(path, std::to_string(next + 1) + "\n");
    return "s:" + std::to_string(next);
}

// Lines older than kIdentityDays are dropped as the new identity is added. A repeated identity is
// not checked for and gets a line of its own.
void Store::NoteIdentity(std::string_view identity) {
    const std::filesystem::path path = Folder() / "identities";
    std::string kept;
    std::istringstream lines(ReadOrEmpty(path));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string other;
        long long when = 0;
        if (fields >> other >> when &&
            now_ - static_cast<std::time_t>(when) < kIdentityDays * 24 * 60 * 60)
            kept += line + '\n';
    }
    kept += std::string(identity) + ' ' + std::to_string(static_cast<long long>(now_)) + '\n';
    Write(path, kept);
}

// The last batch is kept for kBatchDays after sent.csv was last written. Once older, it is deleted
// here and reads as empty.
std::string Store::LastBatch() const {
    const std::filesystem::path path = Folder() / "sent.csv";
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    if (now_ - st.st_mtime > static_cast<std::time_t>(kBatchDays) * 24 * 60 * 60) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        return {};
    }
    return ReadOrEmpty(path);
}

namespace {

// 24 random bytes become 48 hex characters. The loop covers short reads and retries after EINTR.
std::string RandomToken() {
    unsigned char bytes[24];
    size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno != EINTR)
            throw std::runtime_error(std::string("getrandom: ") + std::strerror(errno));
        got += n > 0 ? static_cast<size_t>(n) : 0;
    }
    return Hex(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
}

// A session token is random and long: a fast salted hash is enough to keep a stolen store
// from giving live tokens away.
std::string TokenHash(std::string_view token) {
    crypt_data data{};
    const std::string text(token);
    // The salt is fixed, so the same token always gives the same hash, which lets FindSession find
    // a session by its hash. "$5$" with 1000 rounds is SHA-256-crypt.
    const char* hash = crypt_rn(text.c_str(), "$5$rounds=1000$vantrelsession$", &data, sizeof data);
    if (hash == nullptr || hash[0] == '*')
        throw std::runtime_error("crypt failed");
    const std::string_view whole(hash);
    // Keeps only the part after the last '$', dropping the method and salt prefix.
    return std::string(whole.substr(whole.rfind('$') + 1));
}

// Splits text into lines of space-separated words and drops blank lines, so words[0] exists in
// every line callers see.
std::vector<std::vector<std::string>> Words(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string w; fields >> w;)
            words.push_back(w);
        if (!words.empty())
            lines.push_back(std::move(words));
    }
    return lines;
}

}  // namespace

// Removes the whole line that ends in ",identity\r\n", from just after the previous '\n' through
// the CRLF. Returns false when no such line exists.
bool Store::RemoveIdentity(std::string_view identity) {
    const std::string entries = Entries();
    const std::string field = "," + std::string(identity) + "\r\n";
    const size_t at = entries.find(field);
    if (at == std::string::npos)
        return false;
    const size_t start = entries.rfind('\n', at);
    const size_t from = start == std::string::npos ? 0 : start + 1;
    Write(Folder() / "entries.csv", entries.substr(0, from) + entries.substr(at + field.size()));
    return true;
}

bool Store::Waiting(std::string_view identity) const {
    return Entries().find("," + std::string(identity) + "\r\n") != std::string::npos;
}

// Names are stored as hex; a first word that is not valid hex is returned as it stands.
std::vector<std::string> Store::Members() const {
    std::vector<std::string> names;
    for (const auto& words : Words(ReadOrEmpty(Folder() / "members")))
        names.push_back(FromHex(words[0]).value_or(words[0]));
    return names;
}

// A name already present is refused. Adding a member is neither throttled nor counted as an
// attempt.
bool Store::AddMember(std::string_view name, std::string_view password) {
    std::string kept = ReadOrEmpty(Folder() / "members");
    for (const auto& words : Words(kept)) {
        if (words[0] == Hex(name))
            return false;
    }
    kept += Hex(name) + ' ' + HashPassword(password) + '\n';
    Write(Folder() / "members", kept);
    return true;
}

// If a name appears twice, the last hash wins. An unknown name leaves stored empty, so it costs
// the dummy hash and counts as a failure of this Store's ID and source.
Store::Access Store::CheckMember(std::string_view name, std::string_view password) {
    if (RetryAfter() > 0)
        return Access::Throttled;
    std::string stored;
    for (const auto& words : Words(ReadOrEmpty(Folder() / "members"))) {
        if (words.size() >= 2 && words[0] == Hex(name))
            stored = words[1];
    }
    return Verify(password, stored);
}

// Lines with fewer than four words are dropped. Each kept line is rebuilt from its first four
// words: token hash, hex member, post token and expiry.
std::string Store::SessionsKept(
    const std::function<bool(const std::vector<std::string>&)>& keep) const {
    std::string kept;
    for (const auto& words : Words(ReadOrEmpty(Folder() / "sessions"))) {
        if (words.size() >= 4 && keep(words))
            kept += words[0] + ' ' + words[1] + ' ' + words[2] + ' ' + words[3] + '\n';
    }
    return kept;
}

bool Store::RemoveMember(std::string_view name) {
    const std::string hex = Hex(name);
    std::string members;
    bool found = false;
    for (const auto& words : Words(ReadOrEmpty(Folder() / "members"))) {
        // Lines for the removed name go, and so do lines with fewer than two words.
        if (words[0] == hex)
            found = true;
        else if (words.size() >= 2)
            members += words[0] + ' ' + words[1] + '\n';
    }
    if (!found)
        return false;
    // The sessions go first: a kill in between leaves a member who must sign in again,
    // never a removed member still signed in.
    Write(Folder() / "sessions",
          SessionsKept([&](const std::vector<std::string>& words) { return words[1] != hex; }));
    Write(Folder() / "members", members);
    return true;
}

Store::Session Store::OpenSession(std::string_view member) {
    // Only the session token's hash is written to disk; the post token is stored as it is.
    Session session{RandomToken(), std::string(member), RandomToken()};
    // Sessions that ended are dropped as a new one begins.
    std::string kept = SessionsKept([this](const std::vector<std::string>& words) {
        // An unparseable expiry reads as 0, so that session is dropped.
        return std::atoll(words[3].c_str()) > now_;
    });
    kept += TokenHash(session.token) + ' ' + Hex(member) + ' ' + session.postToken + ' ' +
            std::to_string(static_cast<long long>(now_) + kSessionSeconds) + '\n';
    Write(Folder() / "sessions", kept);
    return session;
}

// The Session returned has an empty token, since the file holds only its hash.
std::optional<Store::Session> Store::FindSession(std::string_view token) const {
    if (token.empty())
        return std::nullopt;
    const std::string hash = TokenHash(token);
    for (const auto& words : Words(ReadOrEmpty(Folder() / "sessions"))) {
        if (words.size() >= 4 && words[0] == hash && std::atoll(words[3].c_str()) > now_)
            return Session{{}, FromHex(words[1]).value_or(words[1]), words[2]};
    }
    return std::nullopt;
}

// An unknown token leaves every well-formed session in place, but the file is still rewritten.
void Store::CloseSession(std::string_view token) {
    const std::string hash = TokenHash(token);
    Write(Folder() / "sessions",
          SessionsKept([&](const std::vector<std::string>& words) { return words[0] != hash; }));
}

// Replaces the whole catalog in a single write.
void Store::SetCatalog(std::string_view lines) {
    Write(Folder() / "catalog", lines);
}

std::string Store::Catalog() const {
    return ReadOrEmpty(Folder() / "catalog");
}

}  // namespace service
