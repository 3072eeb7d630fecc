#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/categorylist.h"
#include "ledger/monthfile.h"

namespace netimport {

// The default address of the web service, put into the URL field by its Default button and
// used when ini.ini names none.
inline constexpr std::string_view kDefaultServiceUrl = "http://localhost/cgi-bin/vantrel.cgi";

// The request: the URL as typed, then action, id, pass, remove and ids=1 (each entry's
// identity asked for), the ID and the password (CP932) escaped by EncodeQueryValue. No
// separator is added or checked.
std::string RequestUrl(std::string_view url, std::string_view idCp932,
                       std::string_view passwordCp932, bool remove);
// The request for the last batch the service sent, again: action=resend, id, pass and ids=1.
std::string ResendUrl(std::string_view url, std::string_view idCp932,
                      std::string_view passwordCp932);

// What the phones are told beside the category list, by category name (CP932).
struct PhoneExtras {
    // This month's budget left of the categories that have one (only when the user allows).
    std::map<std::string, ledger::Amount> budgetLeft;
    // Each category's icon as a PNG picture in base64.
    std::map<std::string, std::string> iconsPng;
};

// What the phones of the household are told after a fetch (POST action=catalog, its `list`):
// a line per category, in the list's order, with its kind and presets, then a line per icon
// (CP932, CR LF):
//   category,名前,0|1 (income),残り予算 (empty: none, or not to be shown),摘要1,摘要2,...
//   icon,名前,PNG in base64
std::string PhoneCatalog(const ledger::CategoryList& categories, const PhoneExtras& extras = {});
std::string CatalogForm(std::string_view idCp932, std::string_view passwordCp932,
                        std::string_view catalog);

// The household's members (POST action=members): the list, or with a name (CP932) that
// member removed first, every session of theirs ended.
std::string MembersForm(std::string_view idCp932, std::string_view passwordCp932,
                        std::string_view removeCp932);
// The member names of the service's reply to MembersForm, one a line (CP932, CR LF).
std::vector<std::string> MemberNames(std::string_view reply);
// What the user is told when the service did not answer a members request with the list, by
// the HTTP status it sent (0: it sent none) and the client's reason.
std::string MembersFailure(int answeredStatus, std::string_view reason);

// The same requests as a form body for a POST to the URL as typed, the password out of the
// URL: action, id, pass, remove (for a get) and ids=1, each value by EncodeFormValue.
std::string RequestForm(std::string_view idCp932, std::string_view passwordCp932, bool remove);
std::string ResendForm(std::string_view idCp932, std::string_view passwordCp932);

// A reply line the merge could not write, with the reason.
struct UnsavedLine {
    std::string line;  // as received
    std::string reason;
};

struct MergeResult {
    int added = 0;
    int skipped = 0;  // not an entry: no such date, unknown category, amount not whole
    // Already in the book: an entry whose identity was written before, or (from a service
    // without identities) one identical in all five fields to an entry of its day.
    int alreadyThere = 0;
    // Lines that cannot be written as they stand (a category not in the list, a date that
    // does not exist, an amount that is no whole number): kept in "netheld.dat" beside the
    // reply for the user to decide, never dropped. The new ones of this merge, with why.
    std::vector<UnsavedLine> held;
    bool cutLastLine = false;  // a last line without its line break was left out
    std::vector<UnsavedLine> unsaved;
    // Lines whose text the service itself would not have kept (bytes that are not CP932,
    // control characters, a field longer than the service takes): not written.
    std::vector<UnsavedLine> refused;
};

// One entry of a reply, to be added to its day.
struct ReplyEntry {
    ledger::Date date;
    ledger::DayRow cells;
    std::string line;      // as received
    std::string identity;  // the service's identity of the entry (a sixth field); empty for none
};

// The files the merge keeps beside the reply file.
std::filesystem::path SeenFile(const std::filesystem::path& replyFile);
std::filesystem::path HeldFile(const std::filesystem::path& replyFile);
// Why a reply line cannot be written as it stands; nullopt when it can.
std::optional<std::string> WhyHeld(const std::vector<std::string>& fields,
                                   const ledger::CategoryList& categories);

// The reply's bytes sorted out as MergeReply does it, without touching a file: the runs of
// entries of one day in the reply's order (each run is added to its day at once), with the
// lines held, refused and the cut last line counted in `result`. `categoryMap` reads a 費目
// not in the list as the list's one the user chose for it (ReadCategoryMap).
std::vector<std::vector<ReplyEntry>> ReadReply(
    std::string_view bytes, const ledger::CategoryList& categories, bool completeLinesOnly,
    MergeResult& result, const std::map<std::string, std::string>* categoryMap = nullptr);

// Adds every valid entry of the reply file to the month file of its date: a line
// "yyyymmdd,category,description,amount,memo[,identity]" whose date exists, whose category is
// in the list (letter case aside) and whose amount is a whole number. Its fields must also pass
// the exchange's text rules (ledger/exchangetext.h), whichever service sent them. The entry is
// appended to its day's lines as received, the day saved as the page saves it. An entry with
// an identity is written once ever (SeenEntries), and never matched by content; one without
// (an older service) is not added again when identical in all five fields to one its day
// already holds, so that a reply merged twice adds nothing twice. A line that is no entry as
// it stands is held (HeldFile) with its reason, not dropped.
// With completeLinesOnly a last line without a line break is left out: it is what remained
// of a transfer that broke off, and its amount may be cut short.
// A month file that cannot be read or written leaves its lines in `unsaved`; the others go on.
// Throws ledger::FileError when the reply file cannot be read.
MergeResult MergeReply(const std::filesystem::path& replyFile, const ledger::MonthStore& store,
                       const ledger::CategoryList& categories, bool completeLinesOnly);

}  // namespace netimport
