#include "settings.h"

#include "cp932.h"

#include <algorithm>
#include <system_error>

namespace ledger {

int Settings::UsedSlots() const {
    return std::clamp(extIconCount, 0, kExtIconSlots);
}

namespace {

// One row per key of ini.ini, in the order the file has always had them. A key is read and
// written by the same row, so that it cannot be read under one name and written under
// another, and a new setting is one row more.
struct SettingRow {
    enum class Kind { Text, Integer, Flag };
    const char* section;
    const char* key;
    Kind kind;
    // The value of a missing key or one that does not convert; for a row that keeps no
    // setting, the value written (keys older versions expect).
    int fallback;
    int (*get)(const Settings&);
    void (*set)(Settings&, int);
};

constexpr SettingRow kSettingRows[] = {
    // The clipboard picture of older versions: written as they wrote it, never read.
    {"setting", "clipbmp", SettingRow::Kind::Text, 0, nullptr, nullptr},
    {"setting", "displayclip", SettingRow::Kind::Integer, 0, nullptr, nullptr},
    {"ExtImg", "num", SettingRow::Kind::Integer, 0,
     [](const Settings& s) { return s.extIconCount; },
     [](Settings& s, int value) { s.extIconCount = value; }},
    {"setting", "sime", SettingRow::Kind::Integer, 0,
     [](const Settings& s) { return s.closing.day; },
     [](Settings& s, int value) { s.closing.day = value; }},
    {"setting", "sime15before", SettingRow::Kind::Flag, 1,
     [](const Settings& s) { return int{s.closing.fifteenthNamesFirst}; },
     [](Settings& s, int value) { s.closing.fifteenthNamesFirst = value != 0; }},
};

// The extra icon names follow the rows, one key per used slot.
constexpr const char* kIconSection = "ExtImg";

}  // namespace

Settings ReadSettings(const IniFile& ini) {
    Settings s;
    for (const SettingRow& row : kSettingRows) {
        if (!row.set)
            continue;
        row.set(s, row.kind == SettingRow::Kind::Flag
                       ? int{ini.ReadBool(row.section, row.key, row.fallback != 0)}
                       : ini.ReadInteger(row.section, row.key, row.fallback));
    }
    if (s.closing.day < 0 || s.closing.day > 28)
        s.closing.day = 0;
    for (int i = 0; i < s.UsedSlots(); ++i) {
        s.extIconNames[static_cast<size_t>(i)] =
            ini.ReadString(kIconSection, std::to_string(i), "");
    }
    return s;
}

void WriteSettings(IniFile& ini, const Settings& s) {
    for (const SettingRow& row : kSettingRows) {
        const int value = row.get ? row.get(s) : row.fallback;
        switch (row.kind) {
            case SettingRow::Kind::Text:
                ini.WriteString(row.section, row.key, "");
                break;
            case SettingRow::Kind::Integer:
                ini.WriteInteger(row.section, row.key, value);
                break;
            case SettingRow::Kind::Flag:
                ini.WriteBool(row.section, row.key, value != 0);
                break;
        }
    }
    for (int i = 0; i < s.UsedSlots(); ++i) {
        ini.WriteString(kIconSection, std::to_string(i), s.extIconNames[static_cast<size_t>(i)]);
    }
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    // By characters: the second byte of ソ, 表, 能 and their kin is 0x5C, which is not a
    // backslash there.
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(name[i]);
        if (IsDoubleByteAt(name, i)) {
            ++i;
            continue;
        }
        // Control characters too: a line break in a name would break the line of ini.ini
        // that keeps it.
        if (b == '/' || b == '\\' || b < 0x20)
            return false;
    }
    return true;
}

void ForgetUnsafeIconNames(Settings& settings) {
    for (std::string& name : settings.extIconNames) {
        if (!name.empty() && !IsPlainFileName(name))
            name.clear();
    }
}

}  // namespace ledger
