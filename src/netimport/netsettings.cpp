/*
 * Maps the "net" settings section to and from NetFields. The four text keys share one table of
 * member pointers, so reading and writing walk the same keys in the same order. The budget flag is
 * handled apart, as "0" or "1". Texts are stored as CP932 bytes.
 */
#include "netimport/netsettings.h"

#include "netimport/netimport.h"

#include "ledger/cp932.h"
#include "platform/textcodec.h"

#include <array>

namespace netimport {

namespace {

constexpr std::string_view kSection = "net";

struct Key {
    std::string_view name;
    QString NetFields::*field;
};
constexpr std::array<Key, 4> kKeys{{{"url", &NetFields::url},
                                    {"proxy", &NetFields::proxy},
                                    {"proxyport", &NetFields::proxyPort},
                                    {"id", &NetFields::id}}};

}  // namespace

NetFields ReadNetFields(const ledger::IniFile& ini) {
    NetFields fields;
    for (const Key& key : kKeys)
        fields.*key.field = platform::FromCp932(ini.ReadString(kSection, key.name, {}));
    // Only a missing url key gets the default address; a url key that is present but empty stays
    // empty.
    if (!ini.Value(kSection, "url"))
        fields.url = QString::fromLatin1(kDefaultServiceUrl);
    fields.shareBudget = ini.ReadString(kSection, "budget", "0") == "1";
    return fields;
}

std::optional<QString> WriteNetFields(ledger::IniFile& ini, const NetFields& fields) {
    std::optional<QString> refused;
    for (const Key& key : kKeys) {
        const std::optional<std::string> stored = ini.Value(kSection, key.name);
        platform::Cp932Text text = platform::Cp932Text::FromBytes(stored.value_or(std::string()));
        try {
            // Written only when Set reports a change or the key did not exist, so a text left as
            // it was read keeps its stored bytes.
            if (text.Set(fields.*key.field) || !stored)
                ini.WriteString(kSection, key.name, text.bytes);
        } catch (const ledger::Cp932Error& e) {
            // A refused key keeps its old value; when several keys are refused, the message names
            // the last one.
            refused =
                QStringLiteral(
                    "「%1」は Shift-JIS で書けない文字のため、%2 の設定は保存しませんでした。")
                    .arg(QString::fromStdString(e.character()), QLatin1String(key.name));
        }
    }
    if (fields.shareBudget != (ini.ReadString(kSection, "budget", "0") == "1"))
        ini.WriteString(kSection, "budget", fields.shareBudget ? "1" : "0");
    return refused;
}

}  // namespace netimport
