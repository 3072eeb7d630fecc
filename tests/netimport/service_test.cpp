// The reference web service: its parameter rules directly, and vantrel.cgi run as a web
// server would run it.

#include "params.h"

#include "ledger/cp932.h"
#include "ledger/exchangetext.h"
#include "support/tempdir.h"
#include "support/webservers.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

using testsupport::RunCgi;
using testsupport::TempDir;

TEST(ServiceParams, DecodesEscapesAndTakesPlusForABlankOnlyInFormBodies) {
    auto query = service::ParseParams("id=a+b%26c&pass=%82%a0%3F", false);
    ASSERT_TRUE(query);
    EXPECT_EQ(query->at("id"), "a+b&c");
    EXPECT_EQ(query->at("pass"), "\x82\xa0?");
    auto form = service::ParseParams("memo=a+b", true);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->at("memo"), "a b");
    // Broken escapes, empty keys and repeated keys are refused.
    for (const char* bad : {"id=%4", "id=%zz", "=x", "id=a&id=b"})
        EXPECT_FALSE(service::ParseParams(bad, false)) << bad;
}

TEST(ServiceParams, RefusesTextThatCannotBeKeptAsAnEntry) {
    EXPECT_FALSE(ledger::RefuseExchangeText(ledger::ToCp932("食費"), 64));
    EXPECT_TRUE(ledger::RefuseExchangeText(std::string(65, 'a'), 64));
    EXPECT_TRUE(ledger::RefuseExchangeText("a\r\nb", 64));
    EXPECT_TRUE(ledger::RefuseExchangeText("\x82", 64));       // a lead byte alone
    EXPECT_TRUE(ledger::RefuseExchangeText("\xff\xfe", 64));   // not CP932 at all
    EXPECT_TRUE(ledger::RefuseExchangeText("&#128512;", 64));  // what a browser sends for an emoji
}

class CgiTest : public testing::Test {
protected:
    TempDir data;

    std::string Run(const std::string& method, const std::string& query,
                    const std::string& body = {}) {
        return RunCgi(VANTREL_CGI,
                      {"REQUEST_METHOD=" + method, "QUERY_STRING=" + query,
                       "CONTENT_LENGTH=" + std::to_string(body.size()),
                       "VANTREL_SERVICE_DATA=" + data.path().string()},
                      body);
    }
    std::string RunFrom(const std::string& address, const std::string& query) {
        return RunCgi(VANTREL_CGI,
                      {"REQUEST_METHOD=GET", "QUERY_STRING=" + query, "CONTENT_LENGTH=0",
                       "REMOTE_ADDR=" + address, "VANTREL_SERVICE_DATA=" + data.path().string()},
                      "");
    }
    std::string Add(const std::string& id, const std::string& pass, const std::string& fields) {
        return Run("POST", "", "action=add&id=" + id + "&pass=" + pass + "&" + fields);
    }
    static std::string Body(const std::string& reply) {
        const size_t end = reply.find("\r\n\r\n");
        return end == std::string::npos ? reply : reply.substr(end + 4);
    }
    static std::string Status(const std::string& reply) {
        return reply.substr(0, reply.find("\r\n"));
    }
};

TEST_F(CgiTest, KeepsEntriesPerIdAndPasswordAndForgetsThemOnlyWhenAskedTo) {
    EXPECT_EQ(Status(Add("me", "pw",
                         "date=2024-03-05&category=%90H%94%EF&description=a%2Cb"
                         "&amount=300&memo=x+y")),
              "Status: 200 OK");
    Add("me", "pw", "date=20240410&category=x&description=&amount=-5&memo=");
    const std::string lines =
        ledger::ToCp932("20240305,食費,\"a,b\",300,\"x y\"\r\n") + "20240410,x,,-5,\r\n";
    EXPECT_EQ(Body(Run("GET", "action=get&id=me&pass=pw&remove=0")), lines);
    EXPECT_EQ(Body(Run("GET", "action=get&id=me&pass=pw&remove=1")), lines);
    EXPECT_EQ(Body(Run("GET", "action=get&id=me&pass=pw&remove=0")), "");
}

TEST_F(CgiTest, RefusesBadRequestsWithoutTouchingAnotherIdsEntries) {
    Add("me", "pw", "date=20240305&category=a&amount=1");
    const std::string before = Body(Run("GET", "action=get&id=me&pass=pw&remove=0"));
    ASSERT_FALSE(before.empty());
    struct Case {
        const char* what;
        std::string method, query, body, status;
    };
    const Case cases[] = {
        {"wrong password", "GET", "action=get&id=me&pass=bad&remove=1", "", "Status: 403"},
        {"missing password", "GET", "action=get&id=me&remove=1", "", "Status: 403"},
        {"unknown ID", "GET", "action=get&id=you&pass=pw&remove=1", "", "Status: 403"},
        {"ID with a path", "GET", "action=get&id=../me&pass=pw&remove=1", "", "Status: 403"},
        {"bad remove", "GET", "action=get&id=me&pass=pw&remove=2", "", "Status: 400"},
        {"overlong ID", "GET", "action=get&id=" + std::string(65, 'a') + "&pass=pw&remove=0", "",
         "Status: 400"},
        {"not CP932", "GET", "action=get&id=%ff%fe&pass=pw&remove=0", "", "Status: 400"},
        {"repeated key", "GET", "action=get&id=me&id=x&pass=pw&remove=1", "", "Status: 400"},
        {"wrong password on add", "POST", "",
         "action=add&id=me&pass=bad&date=20240305&category=a&amount=1", "Status: 403"},
        {"bad date", "POST", "", "action=add&id=me&pass=pw&date=20240230&category=a&amount=1",
         "Status: 400"},
        {"amount not whole", "POST", "",
         "action=add&id=me&pass=pw&date=20240305&category=a&amount=1.5", "Status: 400"},
        {"overlong memo", "POST", "",
         "action=add&id=me&pass=pw&date=20240305&category=a&amount=1&memo=" + std::string(300, 'm'),
         "Status: 400"},
        {"line break in a field", "POST", "",
         "action=add&id=me&pass=pw&date=20240305&category=a%0d%0a20240101&amount=1", "Status: 400"},
        {"unknown action", "GET", "action=wait&seconds=1", "", "Status: 400"},
        {"year 0000", "POST", "", "action=add&id=me&pass=pw&date=00000305&category=a&amount=1",
         "Status: 400"},
        // HEAD sends no body: it must never forget what it did not send.
        {"HEAD with remove", "HEAD", "action=get&id=me&pass=pw&remove=1", "", "Status: 200"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Run(c.method, c.query, c.body).starts_with(c.status)) << c.what;
        EXPECT_EQ(Body(Run("GET", "action=get&id=me&pass=pw&remove=0")), before) << c.what;
    }
    // No other local user can read the store: every folder and file is the owner's alone.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data.path())) {
        const auto perms = std::filesystem::status(entry.path()).permissions();
        EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
                  std::filesystem::perms::none)
            << entry.path();
    }
    // Every ID lives in a folder named by its bytes in hexadecimal, inside the data folder.
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))
        EXPECT_TRUE(entry.path().filename() == "locks" ||
                    entry.path().filename().string().starts_with("id-"))
            << entry.path();
}

// A removing get keeps what it sent as the last batch, which action=resend sends again
// without removing anything, until the next removing get replaces it or 30 days pass.
TEST_F(CgiTest, TheLastBatchSentCanBeFetchedAgain) {
    EXPECT_TRUE(Run("GET", "action=resend&id=me&pass=pw").starts_with("Status: 403"));
    Add("me", "pw", "date=20240305&category=a&amount=1");
    Add("me", "pw", "date=20240306&category=b&amount=2");
    const std::string first = "20240305,a,,1,\r\n20240306,b,,2,\r\n";
    EXPECT_EQ(Body(Run("GET", "action=get&id=me&pass=pw&remove=1")), first);
    EXPECT_EQ(Body(Run("GET", "action=resend&id=me&pass=pw")), first);
    EXPECT_EQ(Body(Run("GET", "action=resend&id=me&pass=pw")), first);  // nothing removed
    EXPECT_TRUE(Run("GET", "action=resend&id=me&pass=bad").starts_with("Status: 403"));
    Add("me", "pw", "date=20240307&category=c&amount=3");
    EXPECT_EQ(Body(Run("GET", "action=get&id=me&pass=pw&remove=0")), "20240307,c,,3,\r\n");
    EXPECT_EQ(Body(Run("GET", "action=resend&id=me&pass=pw")), first);  // remove=0 keeps it
    EXPECT_EQ(Body(Run("GET", "action=get&id=me&pass=pw&remove=1")), "20240307,c,,3,\r\n");
    EXPECT_EQ(Body(Run("GET", "action=resend&id=me&pass=pw")), "20240307,c,,3,\r\n");
    // Thirty days on, the batch is gone.
    const auto sent = data / "id-6d65" / "sent.csv";
    ASSERT_TRUE(std::filesystem::exists(sent));
    std::filesystem::last_write_time(
        sent, std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 31));
    EXPECT_EQ(Body(Run("GET", "action=resend&id=me&pass=pw")), "");
    EXPECT_FALSE(std::filesystem::exists(sent));
    // An empty removing get leaves no batch behind.
    Add("me", "pw", "date=20240308&category=d&amount=4");
    Run("GET", "action=get&id=me&pass=pw&remove=1");
    EXPECT_EQ(Body(Run("GET", "action=get&id=me&pass=pw&remove=1")), "");
    EXPECT_EQ(Body(Run("GET", "action=resend&id=me&pass=pw")), "");
}

// Ten wrong passwords in a minute, or ten requests for an ID nobody registered, and the ID
// is refused with a wait, the right password included; another ID is not touched.
TEST_F(CgiTest, PasswordGuessingIsSlowedPerId) {
    Add("me", "pw", "date=20240305&category=a&amount=1");
    Add("other", "pw", "date=20240305&category=a&amount=1");
    for (const std::string id : {"me", "nobody"}) {
        for (int k = 0; k < 10; ++k) {
            const std::string reply = Run("GET", "action=get&id=" + id + "&pass=bad&remove=0");
            EXPECT_TRUE(reply.starts_with("Status: 403")) << id << k;
            EXPECT_EQ(reply.find("Retry-After"), std::string::npos) << id << k;
        }
        const std::string reply = Run("GET", "action=get&id=" + id + "&pass=pw&remove=0");
        EXPECT_TRUE(reply.starts_with("Status: 403")) << id;
        EXPECT_NE(reply.find("\r\nRetry-After: "), std::string::npos) << id;
    }
    // An add cannot take the throttled ID over either, registered or not.
    EXPECT_TRUE(
        Add("nobody", "pw", "date=20240305&category=a&amount=1").starts_with("Status: 403"));
    EXPECT_FALSE(std::filesystem::exists(data / "id-6e6f626f6479"));
    EXPECT_EQ(Body(Run("GET", "action=get&id=other&pass=pw&remove=0")), "20240305,a,,1,\r\n");
}

// Each entry gets an identity: the ID's sequence, or the uid the phone sent, kept as sent. A
// client asking with ids=1 reads it as a sixth field; any other reads the five fields as
// before. An add repeating a uid stores nothing, also after the entry was fetched.
TEST_F(CgiTest, EntriesCarryIdentitiesAndARepeatedUidIsKeptOnce) {
    EXPECT_TRUE(
        Add("me", "pw", "date=20240305&category=a&amount=1&memo=x").starts_with("Status: 200"));
    for (int k = 0; k < 2; ++k) {
        const std::string reply = Add("me", "pw", "date=20240305&category=a&amount=1&uid=ph1-7");
        EXPECT_TRUE(reply.starts_with("Status: 200")) << k;
    }
    EXPECT_TRUE(Add("me", "pw", "date=20240305&category=a&amount=1&uid=bad,uid")
                    .starts_with("Status: 400"));
    const std::string plain = "20240305,a,,1,x\r\n20240305,a,,1,\r\n";
    const std::string withIds = "20240305,a,,1,x,s:1\r\n20240305,a,,1,,u:ph1-7\r\n";
    EXPECT_EQ(Body(Run("GET", "action=get&id=me&pass=pw&remove=0")), plain);
    EXPECT_EQ(Body(Run("GET", "action=get&id=me&pass=pw&remove=0&ids=1")), withIds);
    // The password out of the URL: the same actions in a POST body.
    EXPECT_EQ(Body(Run("POST", "", "action=get&id=me&pass=pw&remove=1&ids=1")), withIds);
    EXPECT_EQ(Body(Run("POST", "", "action=resend&id=me&pass=pw")), plain);
    EXPECT_TRUE(Run("POST", "", "action=get&id=me&pass=bad&remove=1").starts_with("Status: 403"));
    // Sent again after the fetch: still known, nothing stored.
    EXPECT_TRUE(
        Add("me", "pw", "date=20240305&category=a&amount=1&uid=ph1-7").starts_with("Status: 200"));
    EXPECT_TRUE(Add("me", "pw", "date=20240306&category=b&amount=2").starts_with("Status: 200"));
    EXPECT_EQ(Body(Run("GET", "action=get&id=me&pass=pw&remove=0&ids=1")),
              "20240306,b,,2,,s:2\r\n");
}

// Wrong passwords from one address slow that address only: the owner's phone and program,
// elsewhere, keep working while the guesser waits.
TEST_F(CgiTest, AGuesserElsewhereDoesNotLockTheOwnerOut) {
    Add("me", "pw", "date=20240305&category=a&amount=1");
    for (int k = 0; k < 12; ++k)
        EXPECT_TRUE(RunFrom("203.0.113.9", "action=get&id=me&pass=guess&remove=0")
                        .starts_with("Status: 403"));
    const std::string guesser = RunFrom("203.0.113.9", "action=get&id=me&pass=pw&remove=0");
    EXPECT_NE(guesser.find("\r\nRetry-After: "), std::string::npos);
    const std::string owner = RunFrom("198.51.100.4", "action=get&id=me&pass=pw&remove=0");
    EXPECT_TRUE(owner.starts_with("Status: 200")) << owner.substr(0, 60);
    EXPECT_EQ(Body(owner), "20240305,a,,1,\r\n");
}

// The password is kept as a yescrypt hash; a hash an earlier version kept still opens the ID.
TEST_F(CgiTest, PasswordsAreHashedSlowlyAndOldHashesStillWork) {
    Add("me", "pw", "date=20240305&category=a&amount=1");
    EXPECT_TRUE(testsupport::ReadBytes(data / "id-6d65" / "password").starts_with("$y$"));
    std::filesystem::create_directories(data / "id-6f6c64");
    testsupport::WriteBytes(
        data / "id-6f6c64" / "password",
        "$6$abcdefgh$HuP.8w8zyqzR8RHqbr32NMsK6hiYhesFVDs63F2vszYLFz4AmXX6Km6X8GP"
        "OOduawvObd9LA49kROag6PN/Yu1");
    EXPECT_TRUE(
        Run("GET", "action=get&id=old&pass=old-secret&remove=0").starts_with("Status: 200"));
    EXPECT_TRUE(Run("GET", "action=get&id=old&pass=secret&remove=0").starts_with("Status: 403"));
}

// An add appends one line without rewriting the rest: what a killed append left (a line
// without its break) goes first, temporary files of killed writes go, and past what the
// import can fetch at once the add is refused with nothing changed.
TEST_F(CgiTest, AddsAppendWholeLinesUpToWhatTheImportCanFetch) {
    Add("me", "pw", "date=20240305&category=a&amount=1");
    const auto folder = data / "id-6d65";
    testsupport::WriteBytes(folder / "entries.csv", "20240305,a,,1,\r\n20240306,b,,12");
    testsupport::WriteBytes(folder / ".entries.csv.Ab12cD", "half");
    testsupport::WriteBytes(folder / ".keep.txt", "not ours");
    EXPECT_TRUE(Add("me", "pw", "date=20240307&category=c&amount=3").starts_with("Status: 200"));
    EXPECT_EQ(testsupport::ReadBytes(folder / "entries.csv"),
              "20240305,a,,1,\r\n20240307,c,,3,,s:2\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder / ".entries.csv.Ab12cD"));
    EXPECT_TRUE(std::filesystem::exists(folder / ".keep.txt"));

    const std::string full(ledger::kMaxExchangeBytes - 10, 'x');
    testsupport::WriteBytes(folder / "entries.csv", full.substr(0, full.size() - 2) + "\r\n");
    const std::string reply = Add("me", "pw", "date=20240307&category=c&amount=3");
    EXPECT_TRUE(reply.starts_with("Status: 507")) << reply.substr(0, 40);
    EXPECT_EQ(std::filesystem::file_size(folder / "entries.csv"), full.size());
}

// Each ID has its own lock: a request for one ID does not wait while another ID is held
// (here, by this test holding the first ID's lock file, as a slow request would).
TEST_F(CgiTest, AnIdsRequestDoesNotWaitForAnotherId) {
    Add("me", "pw", "date=20240305&category=a&amount=1");
    std::vector<std::filesystem::path> locks;
    for (const auto& entry : std::filesystem::directory_iterator(data / "locks"))
        locks.push_back(entry.path());
    ASSERT_EQ(locks.size(), 1u);
    // An ID whose lock file is another one (the lock files are chosen by a hash of the ID).
    std::string other;
    for (const std::string id : {"you", "him", "her", "them", "us"}) {
        Add(id, "pw", "date=20240305&category=a&amount=2");
        if (std::distance(std::filesystem::directory_iterator(data / "locks"),
                          std::filesystem::directory_iterator()) == 2) {
            other = id;
            break;
        }
    }
    ASSERT_FALSE(other.empty());
    const int fd = ::open(locks[0].c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    const std::string command =
        "timeout 20 env -i REQUEST_METHOD=GET QUERY_STRING='action=get&id=" + other +
        "&pass=pw&remove=0' VANTREL_SERVICE_DATA='" + data.path().string() +
        "' " VANTREL_CGI " >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << "the request waited for another ID's lock";
    ::close(fd);
}

// Without a store setting, or with the store inside the published folder, the entries could
// be fetched as plain files: the CGI refuses and keeps nothing.
TEST_F(CgiTest, RefusesAStoreItCouldNotKeepPrivate) {
    const std::string body = "action=add&id=me&pass=pw&date=20240305&category=a&amount=1";
    const std::string length = "CONTENT_LENGTH=" + std::to_string(body.size());
    EXPECT_TRUE(
        RunCgi(VANTREL_CGI, {"REQUEST_METHOD=POST", length}, body).starts_with("Status: 500"));
    EXPECT_TRUE(RunCgi(VANTREL_CGI,
                       {"REQUEST_METHOD=POST", length,
                        "VANTREL_SERVICE_DATA=" + (data / "www" / "store").string(),
                        "DOCUMENT_ROOT=" + (data / "www").string()},
                       body)
                    .starts_with("Status: 500"));
    EXPECT_FALSE(std::filesystem::exists(data / "www" / "store"));
    // Beside the published folder is fine.
    EXPECT_TRUE(
        RunCgi(VANTREL_CGI,
               {"REQUEST_METHOD=POST", length, "VANTREL_SERVICE_DATA=" + (data / "store").string(),
                "DOCUMENT_ROOT=" + (data / "www").string()},
               body)
            .starts_with("Status: 200"));
}

TEST_F(CgiTest, ThePasswordIsKeptOnlyAsASaltedHash) {
    Add("me", "secret-word", "date=20240305&category=a&amount=1");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data.path())) {
        if (entry.is_regular_file()) {
            EXPECT_EQ(testsupport::ReadBytes(entry.path()).find("secret-word"), std::string::npos);
        }
    }
}

TEST_F(CgiTest, WithoutAnActionItServesTheEntryFormInShiftJis) {
    const std::string reply = Run("GET", "");
    EXPECT_NE(reply.find("text/html; charset=Shift_JIS"), std::string::npos);
    const std::string head = reply.substr(0, reply.find("\r\n\r\n"));
    EXPECT_NE(head.find("\r\nX-Content-Type-Options: nosniff"), std::string::npos);
    EXPECT_NE(head.find("\r\nX-Frame-Options: DENY"), std::string::npos);
    EXPECT_NE(ledger::FromCp932(reply).find("name=\"amount\""), std::string::npos);
    EXPECT_NE(ledger::FromCp932(reply).find("記録する"), std::string::npos);
}

}  // namespace

namespace {

// The phone app's side of the service: members signed in by cookie, entries in UTF-8 with
// their uid, taken back while they wait, and the category list the program sent.
class PhoneTest : public CgiTest {
protected:
    std::string Phone(const std::string& method, const std::string& query, const std::string& body,
                      const std::string& cookie = {}, const std::vector<std::string>& more = {}) {
        std::vector<std::string> env = {"REQUEST_METHOD=" + method,
                                        "QUERY_STRING=" + query,
                                        "CONTENT_LENGTH=" + std::to_string(body.size()),
                                        "VANTREL_SERVICE_DATA=" + data.path().string(),
                                        "SCRIPT_NAME=/cgi-bin/vantrel.cgi",
                                        "HTTP_COOKIE=" + cookie};
        env.insert(env.end(), more.begin(), more.end());
        return RunCgi(VANTREL_CGI, env, body);
    }
    static std::string Header(const std::string& reply, const std::string& name) {
        const size_t at = reply.find("\r\n" + name + ": ");
        if (at == std::string::npos)
            return {};
        const size_t start = at + name.size() + 4;
        return reply.substr(start, reply.find("\r\n", start) - start);
    }
    static std::string JsonField(const std::string& reply, const std::string& key) {
        const std::string body = Body(reply);
        const size_t at = body.find("\"" + key + "\":\"");
        if (at == std::string::npos)
            return {};
        const size_t start = at + key.size() + 4;
        return body.substr(start, body.find('"', start) - start);
    }
    // Joins the household "home" (its password "pw") as `member`; the cookie and post token.
    std::pair<std::string, std::string> Join(const std::string& member, const std::string& pass,
                                             const std::vector<std::string>& more = {}) {
        const std::string reply =
            Phone("POST", "",
                  "action=join&id=home&pass=pw&member=" + member + "&memberpass=" + pass, {}, more);
        const std::string cookie = Header(reply, "Set-Cookie");
        return {cookie.substr(0, cookie.find(';')), JsonField(reply, "token")};
    }
};

TEST_F(PhoneTest, MembersRecordOnceEachAndTheProgramFetchesWhoItWas) {
    Add("home", "pw", "date=20261201&category=a&amount=1");  // the household exists
    Run("GET", "action=get&id=home&pass=pw&remove=1");
    Run("POST", "",
        "action=catalog&id=home&pass=pw&list=" +
            std::string("category,%90H%94%EF,0,,%83p%83%93%0D%0A"
                        "category,%8B%8B%97%BF,1,,%0D%0A"));
    const std::string joined =
        Phone("POST", "", "action=join&id=home&pass=pw&member=%E8%8A%B1%E5%AD%90&memberpass=m1");
    EXPECT_EQ(Status(joined), "Status: 200 OK");
    const std::string setCookie = Header(joined, "Set-Cookie");
    for (const char* attribute : {"HttpOnly", "SameSite=Strict", "Path=/cgi-bin/vantrel.cgi"})
        EXPECT_NE(setCookie.find(attribute), std::string::npos) << setCookie;
    EXPECT_EQ(setCookie.find("Secure"), std::string::npos);  // served over http here
    const std::string cookie = setCookie.substr(0, setCookie.find(';'));
    const std::string token = JsonField(joined, "token");

    const std::string catalog = Phone("GET", "action=catalog", "", cookie);
    EXPECT_EQ(Body(catalog), "{\"member\":\"花子\",\"token\":\"" + token +
                                 "\",\"categories\":[{\"name\":\"食費\",\"income\":false,"
                                 "\"presets\":[\"パン\"]},{\"name\":\"給料\",\"income\":true,"
                                 "\"presets\":[]}]}\n");

    const std::string entry =
        "&date=2026-12-05&category=%E9%A3%9F%E8%B2%BB&description=%E3%83%91%E3%83%B3&amount=280"
        "&memo=";
    const auto record = [&](const std::string& uid) {
        std::string body = "action=record&token=" + token;
        body += "&uid=" + uid;
        body += entry;
        return Body(Phone("POST", "", body, cookie));
    };
    // Sent twice after a break, and once more with the same uid: one entry.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(record("p1"), "{\"state\":\"kept\"}\n");
    record("p2");
    EXPECT_EQ(Body(Phone("POST", "", "action=waiting&token=" + token + "&uids=p1,p2,p3", cookie)),
              "{\"waiting\":[\"p1\",\"p2\"]}\n");
    // Taken back while it waits: gone. The book then fetches the rest, with who recorded it.
    EXPECT_EQ(Body(Phone("POST", "", "action=forget&token=" + token + "&uid=p2", cookie)),
              "{\"state\":\"forgotten\"}\n");
    EXPECT_EQ(ledger::FromCp932(Body(Run("GET", "action=get&id=home&pass=pw&remove=1&ids=1"))),
              "20261205,食費,パン,280,[花子],u:p1\r\n");
    EXPECT_EQ(Body(Phone("POST", "", "action=forget&token=" + token + "&uid=p1", cookie)),
              "{\"state\":\"fetched\"}\n");
    EXPECT_EQ(Body(Phone("POST", "", "action=waiting&token=" + token + "&uids=p1", cookie)),
              "{\"waiting\":[]}\n");
}

TEST_F(PhoneTest, WhatAPhoneMayNotDoIsRefused) {
    Add("home", "pw", "date=20261201&category=a&amount=1");
    const auto [cookie, token] = Join("taro", "t1");
    ASSERT_FALSE(token.empty());
    const std::string entry = "&uid=q1&date=2026-12-05&category=a&amount=1&memo=";
    struct Case {
        const char* what;
        std::string body, cookie, status;
    };
    const Case cases[] = {
        {"no session", "action=record&token=" + token + entry, "", "Status: 401"},
        {"a made-up session", "action=record&token=" + token + entry, "vantrel=686f6d65.00",
         "Status: 401"},
        {"no post token (another site's form)", "action=record" + entry, cookie, "Status: 403"},
        {"text with no Shift_JIS form", "action=record&token=" + token + entry + "%F0%9F%98%80",
         cookie, "Status: 400"},
        {"a wrong household password to join",
         "action=join&id=home&pass=bad&member=jiro&memberpass=j", "", "Status: 403"},
        {"a name taken", "action=join&id=home&pass=pw&member=taro&memberpass=x", "", "Status: 409"},
        {"a wrong member password", "action=signin&id=home&member=taro&memberpass=bad", "",
         "Status: 403"},
    };
    for (const Case& c : cases) {
        const std::string reply = Phone("POST", "", c.body, c.cookie);
        EXPECT_EQ(Status(reply).substr(0, c.status.size()), c.status) << c.what;
    }
    EXPECT_EQ(Body(Run("GET", "action=get&id=home&pass=pw&remove=0&ids=1")).find("q1"),
              std::string::npos);
    // The first member to join an ID that does not exist yet registers it, with the
    // household's password the program then fetches with.
    EXPECT_EQ(Status(Phone("POST", "", "action=join&id=newhome&pass=hp&member=a&memberpass=b")),
              "Status: 200 OK");
    EXPECT_EQ(Status(Run("GET", "action=get&id=newhome&pass=hp&remove=0")), "Status: 200 OK");
    EXPECT_EQ(Status(Run("GET", "action=get&id=newhome&pass=b&remove=0")).substr(0, 11),
              "Status: 403");
    // Over https the cookie is Secure; a member signs in again on another phone.
    const auto secure =
        Phone("POST", "", "action=signin&id=home&member=taro&memberpass=t1", "", {"HTTPS=on"});
    EXPECT_NE(Header(secure, "Set-Cookie").find("; Secure"), std::string::npos);
    // Removing the member (the program's side, with the household's password) ends every
    // session of theirs at once.
    EXPECT_EQ(Body(Run("POST", "", "action=members&id=home&pass=pw")), "taro\r\n");
    EXPECT_EQ(Body(Run("POST", "", "action=members&id=home&pass=pw&remove=taro")), "");
    EXPECT_EQ(Status(Phone("GET", "action=catalog", "", cookie)).substr(0, 11), "Status: 401");
}

// The page is the service's own: small, with nothing from another site, and it knows which
// characters the book can keep.
TEST_F(PhoneTest, ThePageIsSmallAndSelfContained) {
    const std::string page = Body(Run("GET", "action=app"));
    EXPECT_LT(page.size(), 60u * 1024);
    EXPECT_NE(page.find("<html lang=\"ja\">"), std::string::npos);
    for (const char* outside : {"http://", "https://", "src=\"//", "href=\"//"})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    EXPECT_EQ(page.find("%%CP932_BITS%%"), std::string::npos);
    EXPECT_NE(Body(Run("GET", "action=sw")).find("caches.open"), std::string::npos);
}

}  // namespace
