#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace service {

// Bytes as lowercase hexadecimal: how an ID names its folder and a member's line, and how the
// session cookie carries the ID.
std::string Hex(std::string_view bytes);
// Lowercase hexadecimal back to bytes; nullopt for anything else.
std::optional<std::string> FromHex(std::string_view hex);

// The entries kept for one ID, in a folder of its own under the store's root, named by the
// ID's bytes in hexadecimal so that no ID can name a path ("../x" is just "2e2e2f78"). A folder
// holds "password" (a salted yescrypt hash, never the password), "entries.csv" (the lines the
// program will import, CP932, CR LF) and "sent.csv" (the last batch a removing get sent, kept
// so that an import that broke off can fetch it again).
//
// One request at a time holds an ID: the object takes an exclusive lock for its whole life on
// one of 256 lock files under "locks", chosen by the ID, so that a large ID never makes
// another wait. While it holds the lock it removes what a killed write of this ID left.
class Store {
public:
    // Creates what is missing and waits for the ID's lock. Throws std::runtime_error with the
    // path and the reason.
    // `source` is the client's address: failed passwords are counted per ID and address, so a
    // guesser elsewhere never locks out the owner's phone or program.
    Store(std::filesystem::path root, std::string id, std::time_t now, std::string source = {});
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Guessing is slowed: after kMaxFailures wrong passwords (or requests for an ID that does
    // not exist) within kFailureWindow seconds, every request for the ID is Throttled until
    // the window has passed. Unknown IDs are answered as slowly as known ones.
    static constexpr int kMaxFailures = 10;
    static constexpr std::time_t kFailureWindow = 60;
    enum class Access { Granted, Refused, Throttled };
    // An ID that exists, with its password.
    Access Check(std::string_view password);
    // Same, and an ID seen for the first time is registered with this password.
    Access CheckOrRegister(std::string_view password);
    // Seconds until a throttled ID is answered again.
    std::time_t RetryAfter() const;

    // The ID's lines as kept (empty for none). Each line the service kept with an identity
    // has it as a sixth field ("s:12" given by the service, "u:..." sent by the phone).
    std::string Entries() const;

    // Whether an identity a phone sent is kept already (in the entries, or seen within
    // kIdentityDays): an add that repeats it stores nothing.
    static constexpr int kIdentityDays = 90;
    bool HasIdentity(std::string_view identity) const;
    // The next identity of the ID's own sequence ("s:1", "s:2", ...), durably taken.
    std::string NextIdentity();
    // Notes an identity a phone sent, after its entry was appended.
    void NoteIdentity(std::string_view identity);
    // Adds one line (without its line break) durably, without rewriting what is kept. False,
    // and nothing added, when the entries would grow past what the import can fetch at once.
    // Throws std::runtime_error.
    bool Append(std::string_view line);
    // Forgets exactly the bytes `sent` at the start of the entries, what was added since they
    // were read stays, and keeps them as the last batch sent (replacing the one before; none
    // when `sent` is empty). The batch is written before the entries change, so a kill in
    // between leaves the lines in both places rather than in neither. Throws std::runtime_error.
    void RemoveSent(std::string_view sent);
    // The last batch a removing get sent, kept for kBatchDays days.
    static constexpr int kBatchDays = 30;
    std::string LastBatch() const;

    // Forgets the line kept with this identity, if the program has not fetched it yet (a
    // phone's change or deletion). False when there is none. Throws std::runtime_error.
    bool RemoveIdentity(std::string_view identity);
    // Whether the line kept with this identity is still waiting to be fetched.
    bool Waiting(std::string_view identity) const;

    // The household's members ("members": a line each of the name's hex and a salted hash
    // of the member's own password). Names are CP932 bytes.
    std::vector<std::string> Members() const;
    // False when a member of that name exists already.
    bool AddMember(std::string_view name, std::string_view password);
    // Counted as a wrong password when the name or the password is wrong.
    Access CheckMember(std::string_view name, std::string_view password);
    // Removes the member and every session of theirs; false when there was none.
    bool RemoveMember(std::string_view name);

    // A member's signed-in browser ("sessions": the token's hash, the member, the token that
    // guards posts, and when it ends). The token itself is never kept.
    static constexpr std::time_t kSessionSeconds = 180L * 24 * 60 * 60;
    struct Session {
        std::string token;  // for the cookie; empty when read back
        std::string member;
        std::string postToken;
    };
    Session OpenSession(std::string_view member);
    std::optional<Session> FindSession(std::string_view token) const;
    void CloseSession(std::string_view token);

    // What the program told the phones: the category list and what is left of the budgets
    // ("catalog", CP932 lines as the program sent them).
    void SetCatalog(std::string_view lines);
    std::string Catalog() const;

private:
    std::filesystem::path Folder() const;
    bool Exists() const;
    // `password` against a stored hash (empty: nothing set), the failure counted or cleared.
    Access Verify(std::string_view password, const std::string& stored);
    // The lines of "sessions" (token hash, member, post token, end) that `keep` keeps.
    std::string SessionsKept(
        const std::function<bool(const std::vector<std::string>&)>& keep) const;
    void RecordFailure();
    void ClearFailures();
    void WriteAttempts();
    void RemoveLeftovers() const;

    std::filesystem::path root_;
    std::string id_;
    std::time_t now_;
    std::string source_;
    int lockFd_ = -1;
    // The failed attempts of this ID from this source in the current window, kept in the lock
    // file beside those of the other IDs and sources that share it: "hexid count first
    // hexsource" lines (an older service wrote no source).
    int failures_ = 0;
    std::time_t firstFailure_ = 0;
};

}  // namespace service
