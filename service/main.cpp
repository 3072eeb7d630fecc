// vantrel.cgi: the reference web service of the program's network import, run by a web
// server through CGI. See service/README.md.
//
//   GET  ?action=get&id=ID&pass=PASS&remove=0|1   the entries kept for ID, one line each
//   GET  ?action=resend&id=ID&pass=PASS            the last batch a remove=1 get sent
//   GET  (no action)                              a form to record an entry from a browser
//   POST action=add&id=..&pass=..&date=..&category=..&description=..&amount=..&memo=..
//        [&uid=..]
//   POST action=get|resend&...                    as the GETs, the password out of the URL
//
// With ids=1 a get or resend gives each entry the service kept with an identity as a sixth
// field: "s:N" (the ID's own sequence) or "u:UID" (the uid a phone sent with it, kept as
// sent). An add repeating a uid already kept is answered as done and stores nothing, so a
// phone may send again after any break. Without ids=1 the lines are the five fields alone.

#include "params.h"
#include "phonepage.h"
#include "store.h"

#include "ledger/cp932.h"
#include "ledger/csvline.h"
#include "ledger/date.h"
#include "ledger/exchangetext.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <fstream>
#include <iostream>

#include <sys/stat.h>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Params = std::map<std::string, std::string>;

constexpr size_t kMaxBody = 64 * 1024;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool replied = false;  // a reply has gone out: nothing more may be written

// Writes the whole reply to standard output; false when it could not be written whole.
// Without a length the web server reads the body until this program ends, so whatever it
// does after the reply (forgetting the entries sent) happens before the reply is complete:
// a web server that has the whole body stops the program at once.
bool Reply(const std::string& status, const std::string& type, std::string_view body,
           bool withLength = true, const std::string& extraHeader = {}) {
    replied = true;
    std::string out = "Status: " + status + "\r\nContent-Type: " + type;
    if (withLength)
        out += "\r\nContent-Length: " + std::to_string(body.size());
    if (!extraHeader.empty())
        out += "\r\n" + extraHeader;
    // No browser guesses another type for a reply, and no other site frames the form page.
    out +=
        "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff"
        "\r\nX-Frame-Options: DENY\r\n\r\n";
    out.append(body);
    return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() &&
           std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
}

void Refuse(const std::string& status, const std::string& utf8Message,
            const std::string& extraHeader = {}) {
    Reply(status, "text/plain; charset=Shift_JIS", ledger::ToCp932(utf8Message + "\r\n"), true,
          extraHeader);
}

// True when the store granted access; else the request is refused. A wrong password and an
// ID that does not exist get the same answer; so many wrong ones in a row get a wait.
bool Granted(const service::Store& store, service::Store::Access access) {
    switch (access) {
        case service::Store::Access::Granted:
            return true;
        case service::Store::Access::Refused:
            Refuse("403 Forbidden", "ID かパスワードが違います。");
            return false;
        case service::Store::Access::Throttled:
            Refuse("403 Forbidden",
                   "パスワードの誤りが続いたため、この ID はしばらく使えません。" +
                       std::to_string(store.RetryAfter()) + " 秒後にもう一度お試しください。",
                   "Retry-After: " + std::to_string(store.RetryAfter()));
            return false;
    }
    return false;
}

std::string Html(std::string_view utf8) {
    std::string out;
    for (char c : utf8) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// The form page (Shift_JIS, so that the browser sends the fields in the ledger's encoding).
void FormPage(const std::string& utf8Notice, const std::string& idUtf8) {
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"Shift_JIS\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<title>Vantrel 入力</title><style>body{font-family:sans-serif;margin:1em;max-width:30em}"
        "label{display:block;margin-top:.6em}input{width:100%;font-size:1.1em;box-sizing:border-"
        "box}"
        "button{margin-top:1em;font-size:1.1em;width:100%}.n{color:#060}</style></head><body>"
        "<h1>Vantrel 入力</h1>";
    if (!utf8Notice.empty())
        page += "<p class=\"n\">" + Html(utf8Notice) + "</p>";
    page +=
        "<form method=\"post\" accept-charset=\"Shift_JIS\">"
        "<input type=\"hidden\" name=\"action\" value=\"add\">"
        "<label>ID<input name=\"id\" required maxlength=\"64\" value=\"" +
        Html(idUtf8) +
        "\"></label>"
        "<label>パスワード<input name=\"pass\" type=\"password\" required></label>"
        "<label>日付<input name=\"date\" type=\"date\" required value=\"" +
        Today() +
        "\"></label>"
        "<label>費目<input name=\"category\" required placeholder=\"食費\"></label>"
        "<label>摘要<input name=\"description\"></label>"
        "<label>金額<input name=\"amount\" inputmode=\"numeric\" pattern=\"[+-]?[0-9]+\" "
        "required></label>"
        "<label>メモ<input name=\"memo\"></label>"
        "<button type=\"submit\">記録する</button></form>"
        "<p>最初に記録したときのパスワードが、その ID のパスワードになります。</p></body></html>\n";
    Reply("200 OK", "text/html; charset=Shift_JIS", ledger::ToCp932(page));
}

std::string Param(const Params& params, const std::string& key) {
    auto it = params.find(key);
    return it != params.end() ? it->second : std::string();
}

// Checks the ID and the password; refuses the request (false) when either is unusable.
bool CheckCredentials(const Params& params) {
    const std::string id = Param(params, "id");
    const std::string pass = Param(params, "pass");
    if (id.empty() || pass.empty()) {
        Refuse("403 Forbidden", "ID とパスワードを入れてください。");
        return false;
    }
    if (auto why = ledger::RefuseExchangeText(id, 64)) {
        Refuse("400 Bad Request", "ID: " + *why);
        return false;
    }
    if (auto why = ledger::RefuseExchangeText(pass, 128)) {
        Refuse("400 Bad Request", "パスワード: " + *why);
        return false;
    }
    return true;
}

// The store's folder, from VANTREL_SERVICE_DATA. Without it, or inside the folder the web
// server publishes, the passwords' hashes and the entries could be fetched as plain files:
// the request is refused (500) and the server's log says why.
std::optional<std::filesystem::path> StoreRoot() {
    const std::string configured = Env("VANTREL_SERVICE_DATA");
    if (configured.empty()) {
        std::cerr << "vantrel.cgi: VANTREL_SERVICE_DATA is not set; refusing to keep entries\n";
        Refuse("500 Internal Server Error", "サーバの設定が足りません。");
        return std::nullopt;
    }
    const std::filesystem::path root = std::filesystem::path(configured);
    const std::string published = Env("DOCUMENT_ROOT");
    if (!published.empty()) {
        std::error_code ec;
        const auto store =
            std::filesystem::weakly_canonical(std::filesystem::absolute(root, ec), ec);
        const auto served = std::filesystem::weakly_canonical(published, ec);
        const auto [end, rest] =
            std::mismatch(served.begin(), served.end(), store.begin(), store.end());
        if (!served.empty() && end == served.end()) {
            std::cerr << "vantrel.cgi: VANTREL_SERVICE_DATA (" << store.string()
                      << ") lies inside DOCUMENT_ROOT (" << served.string() << "); refusing\n";
            Refuse("500 Internal Server Error", "サーバの設定が安全ではありません。");
            return std::nullopt;
        }
    }
    return root;
}

// The request's ID in the store, held for the request, once its password is right (with
// `registerNew`, an ID seen for the first time is registered); null when the request was
// refused, the reply saying why.
std::unique_ptr<service::Store> OpenId(const Params& params, bool registerNew) {
    const std::optional<std::filesystem::path> root = StoreRoot();
    if (!root)
        return nullptr;
    auto store = std::make_unique<service::Store>(*root, Param(params, "id"), std::time(nullptr),
                                                  Env("REMOTE_ADDR"));
    const std::string pass = Param(params, "pass");
    if (!Granted(*store, registerNew ? store->CheckOrRegister(pass) : store->Check(pass)))
        return nullptr;
    return store;
}

// The entries as a client without identities reads them: a line kept with an identity loses
// its sixth field, and is then the very line an older service kept.
std::string WithoutIdentities(std::string_view entries) {
    std::string out;
    size_t from = 0;
    while (from < entries.size()) {
        size_t end = entries.find('\n', from);
        end = end == std::string_view::npos ? entries.size() : end + 1;
        std::string_view line = entries.substr(from, end - from);
        from = end;
        std::string_view text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.remove_suffix(1);
        const size_t comma = text.rfind(',');
        if (comma != std::string_view::npos && ledger::SplitLine(text).size() == 6 &&
            ledger::IsEntryIdentity(text.substr(comma + 1))) {
            out.append(text.substr(0, comma));
            out.append(line.substr(text.size()));
        } else {
            out.append(line);
        }
    }
    return out;
}

std::string AsAsked(const Params& params, const std::string& entries) {
    return Param(params, "ids") == "1" ? entries : WithoutIdentities(entries);
}

// `head`: the request was HEAD, whose reply carries no body, so nothing was sent and
// nothing may be forgotten.
void Get(const Params& params, bool head) {
    if (!CheckCredentials(params))
        return;
    const std::string remove = Param(params, "remove");
    if (remove != "0" && remove != "1") {
        Refuse("400 Bad Request", "remove は 0 か 1 です。");
        return;
    }
    const std::unique_ptr<service::Store> store = OpenId(params, false);
    if (!store)
        return;
    const std::string entries = store->Entries();
    // Entries are forgotten only once the reply has gone out whole; the ID stays locked in
    // between, so nothing recorded meanwhile can be lost. What was forgotten is kept as the
    // last batch, which an import that broke off on its way fetches again (Resend).
    if (Reply("200 OK", "text/plain; charset=Shift_JIS", AsAsked(params, entries), false) &&
        remove == "1" && !head)
        store->RemoveSent(entries);
}

// The last batch that a remove=1 get sent, again, removing nothing: what an import that was
// cancelled or broke off had not received is not lost.
void Resend(const Params& params) {
    if (!CheckCredentials(params))
        return;
    if (const std::unique_ptr<service::Store> store = OpenId(params, false))
        Reply("200 OK", "text/plain; charset=Shift_JIS", AsAsked(params, store->LastBatch()),
              false);
}

// The entry's line (CP932, five fields) from a request's fields, or nullopt with the request
// refused and the reason given.
std::optional<std::string> EntryLineOf(const Params& params) {
    for (const ledger::ExchangeField& f : ledger::kExchangeFields) {
        if (auto why = ledger::RefuseExchangeText(Param(params, f.key), f.maxBytes)) {
            Refuse("400 Bad Request", std::string(f.caption) + ": " + *why);
            return std::nullopt;
        }
    }
    std::string dateText = Param(params, "date");
    std::erase(dateText, '-');
    const std::optional<ledger::Date> date = ledger::ParseYyyymmdd(dateText);
    // A year below 1 has no month file: the program would drop the entry after it left here.
    if (!date || date->year < 1) {
        Refuse("400 Bad Request", "日付が正しくありません。");
        return std::nullopt;
    }
    if (Param(params, "category").empty()) {
        Refuse("400 Bad Request", "費目を入れてください。");
        return std::nullopt;
    }
    if (!ledger::ParseInt(Param(params, "amount"))) {
        Refuse("400 Bad Request", "金額は整数で入れてください。");
        return std::nullopt;
    }
    return ledger::JoinLine({ledger::Yyyymmdd(*date), Param(params, "category"),
                             Param(params, "description"), Param(params, "amount"),
                             Param(params, "memo")});
}

void Add(const Params& params) {
    if (!CheckCredentials(params))
        return;
    const std::optional<std::string> line = EntryLineOf(params);
    if (!line)
        return;
    // What the form's answer names: the day, the category and the amount.
    const std::string recorded = line->substr(0, 8) + " " +
                                 ledger::FromCp932(Param(params, "category")) + " " +
                                 ledger::FromCp932(Param(params, "amount"));
    const std::string uid = Param(params, "uid");
    if (!uid.empty() && !ledger::IsEntryIdentity("u:" + uid)) {
        Refuse("400 Bad Request", "uid は英数字と . _ - の 64 文字までです。");
        return;
    }
    const std::string id = Param(params, "id");
    const std::unique_ptr<service::Store> store = OpenId(params, true);
    if (!store)
        return;
    if (!uid.empty() && store->HasIdentity("u:" + uid)) {
        // Sent again after a break: it was kept the first time.
        FormPage("記録済みです: " + recorded, ledger::FromCp932(id));
        return;
    }
    const std::string identity = uid.empty() ? store->NextIdentity() : "u:" + uid;
    if (!store->Append(*line + "," + identity)) {
        // Past this the import could not fetch the ID's entries at once.
        Refuse(
            "507 Insufficient Storage",
            "この ID に記録されたデータが多すぎます。Vantrel で取り込んでから記録してください。");
        return;
    }
    if (!uid.empty())
        store->NoteIdentity(identity);
    FormPage("記録しました: " + recorded, ledger::FromCp932(id));
}

// The phone app: a page the service serves itself (UTF-8, with its style and script inside),
// signed in per member with a session cookie, recording through JSON replies.

// Text as a JSON string (UTF-8 in, quotes and controls escaped).
std::string Json(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '<':
                out += "\\u003c";  // never "</script>" inside a page
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

void ReplyJson(const std::string& status, const std::string& json,
               const std::string& extraHeader = {}) {
    Reply(status, "application/json; charset=utf-8", json + "\n", true, extraHeader);
}

void RefuseJson(const std::string& status, const std::string& utf8Message) {
    ReplyJson(status, "{\"error\":" + Json(utf8Message) + "}");
}

// The session cookie: the ID's bytes in hexadecimal, a dot, the session's token. HttpOnly so
// that no script reads it, SameSite=Strict so that no other site's page sends it, Secure
// when the page came over https.
constexpr const char* kCookie = "vantrel";

std::string CookieHeader(const std::string& value, std::time_t maxAge) {
    std::string path = Env("SCRIPT_NAME");
    if (path.empty() || path.find_first_of(";,\r\n ") != std::string::npos)
        path = "/";
    std::string header = std::string("Set-Cookie: ") + kCookie + "=" + value + "; Path=" + path +
                         "; Max-Age=" + std::to_string(maxAge) + "; HttpOnly; SameSite=Strict";
    if (Env("HTTPS") == "on" || Env("HTTPS") == "1")
        header += "; Secure";
    return header;
}

// The ID and the token the request's cookie names; nullopt without one.
std::optional<std::pair<std::string, std::string>> CookieSession() {
    const std::string cookies = Env("HTTP_COOKIE");
    const std::string key = std::string(kCookie) + "=";
    size_t at = 0;
    while ((at = cookies.find(key, at)) != std::string::npos) {
        if (at == 0 || cookies[at - 1] == ' ' || cookies[at - 1] == ';')
            break;
        at += key.size();
    }
    if (at == std::string::npos)
        return std::nullopt;
    const size_t start = at + key.size();
    const std::string value = cookies.substr(start, cookies.find(';', start) - start);
    const size_t dot = value.find('.');
    if (dot == std::string::npos)
        return std::nullopt;
    // An ID is at most 64 bytes.
    const std::optional<std::string> id =
        dot <= 128 ? service::FromHex(value.substr(0, dot)) : std::nullopt;
    if (!id || id->empty())
        return std::nullopt;
    return std::pair{*id, value.substr(dot + 1)};
}

// The signed-in member's store and session; null with the request refused (401) otherwise.
// `post`: the request changes something, and must carry the session's post token, which no
// other site's page can know.
struct SignedIn {
    std::unique_ptr<service::Store> store;
    service::Store::Session session;
};
std::optional<SignedIn> SignedInMember(const Params& params, bool post) {
    const auto cookie = CookieSession();
    const std::optional<std::filesystem::path> root = cookie ? StoreRoot() : std::nullopt;
    if (!cookie || !root) {
        if (!replied)
            RefuseJson("401 Unauthorized", "サインインしてください。");
        return std::nullopt;
    }
    auto store = std::make_unique<service::Store>(*root, cookie->first, std::time(nullptr),
                                                  Env("REMOTE_ADDR"));
    std::optional<service::Store::Session> session = store->FindSession(cookie->second);
    if (!session) {
        RefuseJson("401 Unauthorized", "サインインしてください。");
        return std::nullopt;
    }
    if (post && Param(params, "token") != session->postToken) {
        RefuseJson("403 Forbidden", "ページを開き直してください。");
        return std::nullopt;
    }
    session->token = cookie->second;
    return SignedIn{std::move(store), std::move(*session)};
}

// The fields a phone sent in UTF-8, as CP932; nullopt with the request refused when a text
// has no CP932 form.
std::optional<Params> FromUtf8Fields(const Params& params) {
    Params out = params;
    for (const char* key :
         {"id", "pass", "category", "description", "amount", "memo", "member", "memberpass"}) {
        const auto found = out.find(key);
        if (found == out.end())
            continue;
        try {
            found->second = ledger::ToCp932(found->second);
        } catch (const ledger::Cp932Error& e) {
            RefuseJson("400 Bad Request", "Shift_JIS で書けない文字があります: " + e.character());
            return std::nullopt;
        }
    }
    return out;
}

// A member's sign-in: the household's ID, the member's name and own password; with `join`,
// a new member of the household, let in by the household's password (the one NET機能 uses).
void SignIn(const Params& utf8Params, bool join) {
    const std::optional<Params> params = FromUtf8Fields(utf8Params);
    if (!params)
        return;
    const std::string member = Param(*params, "member");
    const std::string memberPass = Param(*params, "memberpass");
    if (member.empty() || memberPass.empty()) {
        RefuseJson("400 Bad Request", "名前とパスワードを入れてください。");
        return;
    }
    for (const auto& [text, limit] : {std::pair{member, size_t{32}}, {memberPass, size_t{128}}}) {
        if (auto why = ledger::RefuseExchangeText(text, limit)) {
            RefuseJson("400 Bad Request", *why);
            return;
        }
    }
    if (join) {
        if (!CheckCredentials(*params))
            return;
    } else if (Param(*params, "id").empty() ||
               ledger::RefuseExchangeText(Param(*params, "id"), 64)) {
        RefuseJson("400 Bad Request", "ID を入れてください。");
        return;
    }
    const std::optional<std::filesystem::path> root = StoreRoot();
    if (!root)
        return;
    auto store = std::make_unique<service::Store>(*root, Param(*params, "id"), std::time(nullptr),
                                                  Env("REMOTE_ADDR"));
    if (join) {
        // As with the form's first entry, the first member to join a household ID that does
        // not exist yet registers it with the household's password.
        if (!Granted(*store, store->CheckOrRegister(Param(*params, "pass"))))
            return;
        if (!store->AddMember(member, memberPass)) {
            RefuseJson("409 Conflict", "その名前はもう使われています。");
            return;
        }
    } else if (!Granted(*store, store->CheckMember(member, memberPass))) {
        return;
    }
    const service::Store::Session session = store->OpenSession(member);
    ReplyJson("200 OK",
              "{\"member\":" + Json(ledger::FromCp932(member)) +
                  ",\"token\":" + Json(session.postToken) + "}",
              CookieHeader(service::Hex(Param(*params, "id")) + "." + session.token,
                           service::Store::kSessionSeconds));
}

void SignOut(const Params& params) {
    if (const std::optional<SignedIn> in = SignedInMember(params, true)) {
        in->store->CloseSession(in->session.token);
        ReplyJson("200 OK", "{}", CookieHeader("", 0));
    }
}

// What the phone shows: who is signed in, the post token, and the book's categories with
// their presets and (when the book allows it) this month's budget left.
//   catalog lines: category,名前,0|1 (income),残り予算 or empty,摘要1,摘要2,...
void PhoneCatalog(const Params& params) {
    const std::optional<SignedIn> in = SignedInMember(params, false);
    if (!in)
        return;
    std::string categories;
    // The icons first: a category's button shows its picture (PNG, base64 only).
    std::map<std::string, std::string> icons;
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(in->store->Catalog());
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        rows.push_back(ledger::SplitLine(line));
        const std::vector<std::string>& f = rows.back();
        if (f.size() == 3 && f[0] == "icon" && f[2].size() <= 16 * 1024 &&
            f[2].find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                   "0123456789+/=") == std::string::npos)
            icons[f[1]] = f[2];
    }
    for (const std::vector<std::string>& f : rows) {
        if (f.size() < 3 || f[0] != "category" || f[1].empty())
            continue;
        std::string presets;
        for (size_t k = 4; k < f.size(); ++k) {
            if (!f[k].empty())
                presets += (presets.empty() ? "" : ",") + Json(ledger::FromCp932(f[k]));
        }
        categories += std::string(categories.empty() ? "" : ",") +
                      "{\"name\":" + Json(ledger::FromCp932(f[1])) +
                      ",\"income\":" + (f[2] == "1" ? "true" : "false") +
                      (f.size() > 3 && ledger::ParseInt(f[3]) ? ",\"left\":" + f[3] : "") +
                      (icons.count(f[1]) ? ",\"icon\":\"data:image/png;base64," + icons[f[1]] + "\""
                                         : std::string()) +
                      ",\"presets\":[" + presets + "]}";
    }
    ReplyJson("200 OK", "{\"member\":" + Json(ledger::FromCp932(in->session.member)) +
                            ",\"token\":" + Json(in->session.postToken) + ",\"categories\":[" +
                            categories + "]}");
}

// The identity of the phone's entry the request names ("u:" and its uid); nullopt with the
// request refused when it names none a book could keep.
std::optional<std::string> PhoneIdentity(const Params& params) {
    const std::string uid = Param(params, "uid");
    if (uid.empty() || !ledger::IsEntryIdentity("u:" + uid)) {
        RefuseJson("400 Bad Request", "uid がありません。");
        return std::nullopt;
    }
    return "u:" + uid;
}

// An entry from the phone: its uid makes a repeat harmless; the member who recorded it leads
// its メモ, so that the book shows who it was.
void Record(const Params& utf8Params) {
    const std::optional<SignedIn> in = SignedInMember(utf8Params, true);
    if (!in)
        return;
    std::optional<Params> params = FromUtf8Fields(utf8Params);
    if (!params)
        return;
    const std::optional<std::string> identity = PhoneIdentity(*params);
    if (!identity)
        return;
    if (in->store->HasIdentity(*identity)) {
        ReplyJson("200 OK", "{\"state\":\"kept\"}");
        return;
    }
    const std::string memo = Param(*params, "memo");
    (*params)["memo"] = ledger::ToCp932("[") + in->session.member + ledger::ToCp932("]") +
                        (memo.empty() ? "" : " " + memo);
    const std::optional<std::string> line = EntryLineOf(*params);
    if (!line)
        return;
    if (!in->store->Append(*line + "," + *identity)) {
        RefuseJson("507 Insufficient Storage",
                   "記録されたデータが多すぎます。Vantrel で取り込んでから記録してください。");
        return;
    }
    in->store->NoteIdentity(*identity);
    ReplyJson("200 OK", "{\"state\":\"kept\"}");
}

// An entry the phone takes back (to change or delete it): gone while it waits; once the
// program fetched it, it is the book's and stays.
void Forget(const Params& params) {
    const std::optional<SignedIn> in = SignedInMember(params, true);
    if (!in)
        return;
    const std::optional<std::string> identity = PhoneIdentity(params);
    if (!identity)
        return;
    ReplyJson("200 OK", in->store->RemoveIdentity(*identity) ? "{\"state\":\"forgotten\"}"
                                                             : "{\"state\":\"fetched\"}");
}

// Which of the phone's entries still wait for the program: the others have arrived.
void Waiting(const Params& params) {
    const std::optional<SignedIn> in = SignedInMember(params, true);
    if (!in)
        return;
    std::string waiting;
    std::istringstream uids(Param(params, "uids"));
    for (std::string uid; std::getline(uids, uid, ',');) {
        if (ledger::IsEntryIdentity("u:" + uid) && in->store->Waiting("u:" + uid))
            waiting += (waiting.empty() ? "" : ",") + Json(uid);
    }
    ReplyJson("200 OK", "{\"waiting\":[" + waiting + "]}");
}

// The program's side: the category list the phones show, and the household's members.
void SetCatalog(const Params& params) {
    if (!CheckCredentials(params))
        return;
    const std::string list = Param(params, "list");
    if (list.size() > 60 * 1024) {
        Refuse("413 Payload Too Large", "入力が大きすぎます。");
        return;
    }
    if (const std::unique_ptr<service::Store> store = OpenId(params, true)) {
        store->SetCatalog(list);
        Reply("200 OK", "text/plain; charset=Shift_JIS", "");
    }
}

void Members(const Params& params) {
    if (!CheckCredentials(params))
        return;
    const std::unique_ptr<service::Store> store = OpenId(params, false);
    if (!store)
        return;
    const std::string removed = Param(params, "remove");
    if (!removed.empty() && !store->RemoveMember(removed)) {
        Refuse("404 Not Found", "その名前の家族はいません。");
        return;
    }
    std::string lines;
    for (const std::string& name : store->Members())
        lines += name + "\r\n";
    Reply("200 OK", "text/plain; charset=Shift_JIS", lines);
}

// Endpoints for the program's own tests, answered only when the web server sets
// VANTREL_SERVICE_TEST=1: a server that stays silent, and a reply of a given size.
bool TestEndpoint(const std::string& action, const Params& params) {
    if (Env("VANTREL_SERVICE_TEST") != "1")
        return false;
    if (action == "wait") {
        std::this_thread::sleep_for(
            std::chrono::seconds(std::atoi(Param(params, "seconds").c_str())));
        Reply("200 OK", "text/plain; charset=Shift_JIS", "");
        return true;
    }
    if (action == "drip") {
        // A byte every half second for the given seconds: never silent, never done.
        std::fputs("Status: 200 OK\r\nContent-Type: text/plain; charset=Shift_JIS\r\n\r\n", stdout);
        replied = true;
        for (int k = 0; k < 2 * std::atoi(Param(params, "seconds").c_str()); ++k) {
            std::fputc('x', stdout);
            std::fflush(stdout);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        return true;
    }
    if (action == "redirect") {
        // A redirect whose page looks like entries: the program must take none of it.
        Reply("302 Found", "text/plain; charset=Shift_JIS", "20240305,x,,300,\r\n");
        return true;
    }
    if (action == "big") {
        const size_t bytes = static_cast<size_t>(std::atol(Param(params, "bytes").c_str()));
        Reply("200 OK", "text/plain; charset=Shift_JIS", std::string(bytes, 'x'));
        return true;
    }
    return false;
}

void Log(const std::string& method, const std::string& query) {
    const std::string path = Env("VANTREL_SERVICE_LOG");
    if (path.empty())
        return;  // queries carry passwords: written only where a test asks for them
    std::ofstream(path, std::ios::app | std::ios::binary) << method << ' ' << query << '\n';
}

void Serve() {
    const std::string method = Env("REQUEST_METHOD");
    const std::string query = Env("QUERY_STRING");
    Log(method, query);
    if (method == "POST") {
        const long length = std::atol(Env("CONTENT_LENGTH").c_str());
        if (length < 0 || static_cast<size_t>(length) > kMaxBody) {
            Refuse("413 Payload Too Large", "入力が大きすぎます。");
            return;
        }
        std::string body(static_cast<size_t>(length), '\0');
        if (std::fread(body.data(), 1, body.size(), stdin) != body.size()) {
            Refuse("400 Bad Request", "入力を読めませんでした。");
            return;
        }
        // The tests' own endpoints answer in the query whatever the body says.
        if (const auto test = service::ParseParams(query, false);
            test && TestEndpoint(Param(*test, "action"), *test))
            return;
        const auto params = service::ParseParams(body, true);
        const std::string action = params ? Param(*params, "action") : std::string();
        // What the request asked, never its password: the log of a test that looks.
        Log("POST-BODY", "action=" + action + "&id=" + (params ? Param(*params, "id") : ""));
        if (action == "add") {
            Add(*params);
        } else if (action == "join" || action == "signin") {
            SignIn(*params, action == "join");
        } else if (action == "signout") {
            SignOut(*params);
        } else if (action == "record") {
            Record(*params);
        } else if (action == "forget") {
            Forget(*params);
        } else if (action == "waiting") {
            Waiting(*params);
        } else if (action == "catalog") {
            SetCatalog(*params);
        } else if (action == "members") {
            Members(*params);
        } else if (action == "get") {
            Get(*params, false);
        } else if (action == "resend") {
            Resend(*params);
        } else {
            Refuse("400 Bad Request", "入力の形が正しくありません。");
        }
        return;
    }
    if (method != "GET" && method != "HEAD") {
        Refuse("405 Method Not Allowed", "GET か POST で送ってください。");
        return;
    }
    // The program sends "+" for a "+": only form bodies take it for a blank.
    const auto params = service::ParseParams(query, false);
    if (!params) {
        Refuse("400 Bad Request", "問い合わせの形が正しくありません。");
        return;
    }
    const std::string action = Param(*params, "action");
    if (action.empty())
        FormPage("", "");
    else if (action == "app")
        Reply("200 OK", "text/html; charset=utf-8", service::PhonePage());
    else if (action == "sw")
        Reply("200 OK", "text/javascript; charset=utf-8", service::PhoneWorker());
    else if (action == "catalog")
        PhoneCatalog(*params);
    else if (action == "get")
        Get(*params, method == "HEAD");
    else if (action == "resend")
        Resend(*params);
    else if (!TestEndpoint(action, *params))
        Refuse("400 Bad Request", "知らない action です。");
}

}  // namespace

int main() {
    // The store holds passwords' hashes and a household's entries: no other local user reads
    // them, whatever the web server's own umask.
    ::umask(077);
    try {
        Serve();
    } catch (const std::exception& e) {
        // The reason goes to the server's error log; the client learns only that it failed.
        // After a reply (entries sent that could not be forgotten) a second one would only
        // land inside the first one's body: the entries stay, and are sent again next time.
        std::cerr << "vantrel.cgi: " << e.what() << '\n';
        if (!replied)
            Refuse("500 Internal Server Error", "サーバの内部でエラーが起きました。");
    }
    return 0;
}
