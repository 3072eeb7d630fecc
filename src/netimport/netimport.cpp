#include "netimport.h"

#include "ledger/csvline.h"
#include "ledger/date.h"
#include "ledger/exchangetext.h"
#include "ledger/fileerror.h"
#include "ledger/numberformat.h"
#include "ledger/textfile.h"
#include "netimport/heldentries.h"
#include "netimport/queryvalue.h"
#include "netimport/seenentries.h"

#include <optional>
#include <set>

namespace netimport {

namespace {

// Characters 1 to 4, 5 and 6, 7 and 8 of the first field, each read as a whole number. A
// field too short gives shorter parts, as a substring would.
std::optional<ledger::Date> EntryDate(const std::string& field) {
    auto part = [&](size_t from, size_t count) -> std::optional<int> {
        if (from >= field.size())
            return std::nullopt;
        return ledger::ParseInt(std::string_view(field).substr(from, count));
    };
    const std::optional<int> year = part(0, 4);
    const std::optional<int> month = part(4, 2);
    const std::optional<int> day = part(6, 2);
    if (!year || !month || !day)
        return std::nullopt;
    const ledger::Date date{*year, *month, *day};
    // A month file is named by a four-digit year.
    if (*year < 1 || *year > 9999 || !date.IsValid())
        return std::nullopt;
    return date;
}

// Why the service would not have kept one of the line's texts: "摘要: 長すぎます…".
std::optional<std::string> RefusedField(const std::vector<std::string>& fields) {
    for (size_t k = 0; k < std::size(ledger::kExchangeFields); ++k) {
        const ledger::ExchangeField& f = ledger::kExchangeFields[k];
        if (std::optional<std::string> why = ledger::RefuseExchangeText(fields[k + 1], f.maxBytes))
            return std::string(f.caption) + ": " + *why;
    }
    return std::nullopt;
}

// Appends a run of entries of one day to that day and saves it once, which leaves the file
// as saving after each entry would. Entries with an identity go in unless the book has them
// (each once, whatever they say); the others as before, not when identical to one of the day.
void AddToDay(const ledger::MonthStore& store, SeenEntries& seen,
              const std::vector<ReplyEntry>& run, std::set<std::string>& inThisReply,
              MergeResult& result) {
    if (run.empty())
        return;
    std::vector<const ReplyEntry*> known;
    std::vector<std::string> identities;
    std::vector<const ReplyEntry*> plain;
    for (const ReplyEntry& e : run) {
        if (e.identity.empty()) {
            plain.push_back(&e);
        } else if (seen.Has(e.identity) || !inThisReply.insert(e.identity).second) {
            ++result.alreadyThere;
        } else {
            known.push_back(&e);
            identities.push_back(e.identity);
        }
    }
    const ledger::Date& day = run.front().date;
    // Those not written stay out of the book and are listed: the reply holds them.
    const auto notWritten = [&](const ledger::FileError& e) {
        for (const ReplyEntry* entry : known) {
            result.unsaved.push_back(UnsavedLine{entry->line, e.what()});
            inThisReply.erase(entry->identity);
        }
        known.clear();
    };
    if (!known.empty()) {
        try {
            // Noted as on their way first: a kill after the month file is written leaves a
            // note that the next load settles, never an entry written twice.
            seen.Begin(day, identities);
        } catch (const ledger::FileError& e) {
            notWritten(e);
        }
    }
    if (!known.empty()) {
        std::vector<ledger::DayRow> rows;
        for (const ReplyEntry* entry : known)
            rows.push_back(entry->cells);
        try {
            result.added += store.AppendToDay(day, rows, false);
        } catch (const ledger::FileError& e) {
            notWritten(e);
            try {
                seen.Failed();
            } catch (const ledger::FileError&) {
                // The note stays; the unchanged month file tells the next load it never was.
            }
        }
        if (!known.empty()) {
            try {
                seen.Done();
            } catch (const ledger::FileError&) {
                // The entries are in the book and noted so in memory; the note on the disk is
                // settled by the next load, which finds the month file changed.
            }
        }
    }
    if (plain.empty())
        return;
    try {
        std::vector<ledger::DayRow> rows;
        for (const ReplyEntry* e : plain)
            rows.push_back(e->cells);
        const int added = store.AppendToDay(day, rows, true);
        result.added += added;
        result.alreadyThere += static_cast<int>(rows.size()) - added;
    } catch (const ledger::FileError& e) {
        for (const ReplyEntry* entry : plain)
            result.unsaved.push_back(UnsavedLine{entry->line, e.what()});
    }
}

// Adds the held lines to the held file; a line held already (the same bytes) is not added
// twice. Returns false (and `why`) when the file could not be written.
bool KeepHeld(const std::filesystem::path& file, const std::vector<UnsavedLine>& held,
              std::string& why) {
    if (held.empty())
        return true;
    std::vector<std::string> lines;
    for (const UnsavedLine& h : held)
        lines.push_back(h.line);
    try {
        AddLinesNotThere(file, lines);
        return true;
    } catch (const ledger::FileError& e) {
        why = e.what();
        return false;
    }
}

}  // namespace

std::string RequestUrl(std::string_view url, std::string_view idCp932,
                       std::string_view passwordCp932, bool remove) {
    std::string request(url);
    request += "?action=get&id=";
    request += netimport::EncodeQueryValue(idCp932);
    request += "&pass=";
    request += netimport::EncodeQueryValue(passwordCp932);
    request += remove ? "&remove=1" : "&remove=0";
    // Each entry's identity, from a service that keeps them (another ignores the key).
    request += "&ids=1";
    return request;
}

std::string PhoneCatalog(const ledger::CategoryList& categories, const PhoneExtras& extras) {
    std::string lines;
    for (int k = 0; k < categories.size(); ++k) {
        const auto remaining = extras.budgetLeft.find(categories.Name(k));
        std::vector<std::string> fields{
            "category", categories.Name(k), categories.IsIncome(k) ? "1" : "0",
            remaining == extras.budgetLeft.end() ? ""
                                                 : ledger::FormatNumber(remaining->second, "0")};
        for (const std::string& preset : categories.Presets(k)) {
            if (!preset.empty())
                fields.push_back(preset);
        }
        lines += ledger::JoinLine(fields) + "\r\n";
    }
    for (int k = 0; k < categories.size(); ++k) {
        const auto icon = extras.iconsPng.find(categories.Name(k));
        if (icon != extras.iconsPng.end())
            lines += ledger::JoinLine({"icon", categories.Name(k), icon->second}) + "\r\n";
    }
    return lines;
}

std::string CatalogForm(std::string_view idCp932, std::string_view passwordCp932,
                        std::string_view catalog) {
    return "action=catalog&id=" + EncodeFormValue(idCp932) +
           "&pass=" + EncodeFormValue(passwordCp932) + "&list=" + EncodeFormValue(catalog);
}

std::string MembersForm(std::string_view idCp932, std::string_view passwordCp932,
                        std::string_view removeCp932) {
    std::string form =
        "action=members&id=" + EncodeFormValue(idCp932) + "&pass=" + EncodeFormValue(passwordCp932);
    if (!removeCp932.empty())
        form += "&remove=" + EncodeFormValue(removeCp932);
    return form;
}

std::vector<std::string> MemberNames(std::string_view reply) {
    std::vector<std::string> names;
    while (!reply.empty()) {
        const size_t end = reply.find('\n');
        std::string_view line = reply.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty())
            names.emplace_back(line);
        if (end == std::string_view::npos)
            break;
        reply.remove_prefix(end + 1);
    }
    return names;
}

std::string MembersFailure(int answeredStatus, std::string_view reason) {
    switch (answeredStatus) {
        case 0:
            return "サービスにつながりません（" + std::string(reason) + "）。";
        case 403:
            return "ID かパスワードが違います。";
        case 404:
            return "その名前の家族はいません。一覧を読み直してください。";
        case 400:
        case 405:
            // A service from before the phone page does not know the request.
            return "このサービスは家族の電話に対応していません。";
        default:
            return "サービスが断りました（" + std::to_string(answeredStatus) + " " +
                   std::string(reason) + "）。";
    }
}

std::string RequestForm(std::string_view idCp932, std::string_view passwordCp932, bool remove) {
    return "action=get&id=" + EncodeFormValue(idCp932) + "&pass=" + EncodeFormValue(passwordCp932) +
           (remove ? "&remove=1" : "&remove=0") + "&ids=1";
}

std::string ResendForm(std::string_view idCp932, std::string_view passwordCp932) {
    return "action=resend&id=" + EncodeFormValue(idCp932) +
           "&pass=" + EncodeFormValue(passwordCp932) + "&ids=1";
}

std::string ResendUrl(std::string_view url, std::string_view idCp932,
                      std::string_view passwordCp932) {
    std::string request(url);
    request += "?action=resend&id=";
    request += netimport::EncodeQueryValue(idCp932);
    request += "&pass=";
    request += netimport::EncodeQueryValue(passwordCp932);
    request += "&ids=1";
    return request;
}

std::filesystem::path SeenFile(const std::filesystem::path& replyFile) {
    return replyFile.parent_path() / "netseen.dat";
}

std::filesystem::path HeldFile(const std::filesystem::path& replyFile) {
    return replyFile.parent_path() / "netheld.dat";
}

std::optional<std::string> WhyHeld(const std::vector<std::string>& fields,
                                   const ledger::CategoryList& categories) {
    if (!EntryDate(fields.at(0)))
        return "日付が正しくありません";
    if (categories.CategoryIndex(fields.at(1)) < 0)
        return "費目が費目リストにありません";
    if (!ledger::ParseInt(fields.at(3)))
        return "金額が整数ではありません";
    return std::nullopt;
}

std::vector<std::vector<ReplyEntry>> ReadReply(
    std::string_view bytes, const ledger::CategoryList& categories, bool completeLinesOnly,
    MergeResult& result, const std::map<std::string, std::string>* categoryMap) {
    std::vector<std::string> lines = ledger::SplitTextLines(bytes);
    if (completeLinesOnly && !bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r' &&
        !lines.empty()) {
        lines.pop_back();
        result.cutLastLine = true;
    }
    std::vector<std::vector<ReplyEntry>> runs;
    std::vector<std::string> fields;
    for (const std::string& line : lines) {
        ledger::SplitLineInto(line, fields);
        // The service's identity of the entry, when it sent one; fields past it have no place.
        std::string identity =
            fields.size() >= 6 && ledger::IsEntryIdentity(fields[5]) ? fields[5] : std::string();
        fields.resize(5);  // a field beyond the end reads as empty
        if (std::optional<std::string> why = RefusedField(fields)) {
            result.refused.push_back(UnsavedLine{line, *why});
            continue;
        }
        // A 費目 the user said to read as one of the list's (netmap.dat).
        if (categoryMap != nullptr && categories.CategoryIndex(fields[1]) < 0) {
            if (const auto mapped = categoryMap->find(fields[1]); mapped != categoryMap->end())
                fields[1] = mapped->second;
        }
        if (std::optional<std::string> why = WhyHeld(fields, categories)) {
            ++result.skipped;
            // A blank line holds nothing to keep.
            if (!ledger::HasNoField(line))
                result.held.push_back(UnsavedLine{line, *why});
            continue;
        }
        const ledger::Date date = *EntryDate(fields[0]);
        if (runs.empty() || runs.back().front().date != date)
            runs.emplace_back();
        runs.back().push_back(ReplyEntry{
            date, {fields[1], fields[2], fields[3], fields[4]}, line, std::move(identity)});
    }
    return runs;
}

MergeResult MergeReply(const std::filesystem::path& replyFile, const ledger::MonthStore& store,
                       const ledger::CategoryList& categories, bool completeLinesOnly) {
    const std::string bytes = ledger::ReadWholeFile(replyFile).value_or(std::string());
    MergeResult result;
    const std::map<std::string, std::string> categoryMap = ReadCategoryMap(replyFile);
    const std::vector<std::vector<ReplyEntry>> runs =
        ReadReply(bytes, categories, completeLinesOnly, result, &categoryMap);
    // What cannot be written yet is kept before anything is written: a kill after the merge
    // must not leave it only in a reply that the next request writes over.
    std::string heldError;
    if (!KeepHeld(HeldFile(replyFile), result.held, heldError)) {
        for (UnsavedLine& h : result.held)
            result.unsaved.push_back(UnsavedLine{h.line, heldError});
        result.held.clear();
    }
    if (runs.empty())
        return result;
    SeenEntries seen = SeenEntries::Load(SeenFile(replyFile), store, LocalToday());
    std::set<std::string> inThisReply;
    for (const std::vector<ReplyEntry>& run : runs)
        AddToDay(store, seen, run, inThisReply, result);
    return result;
}

}  // namespace netimport
