/*
 * Converts amounts between three forms: typed text, stored plain decimals and the grid's display.
 * Typed text is normalized by the ledger and kept only if it is then a decimal number. Display
 * adds separators and the "▲ " sign only when the whole stored text is an optional minus, digits
 * and an optional decimal part. Budgets add one more rule to typed amounts: no value below zero.
 */
#include "platform/amounttext.h"

#include "ledger/amount.h"
#include "ledger/typedamount.h"

namespace platform {

std::optional<QString> AmountToStore(const QString& typed) {
    const std::string plain = ledger::NormalizeTypedAmount(typed.toStdString());
    if (!ledger::IsDecimalNumber(plain))
        return std::nullopt;
    return QString::fromStdString(plain);
}

QString AmountForDisplay(const QString& stored) {
    // sign is both a flag and the index where the digits begin.
    const qsizetype sign = stored.startsWith(QLatin1Char('-')) ? 1 : 0;
    qsizetype digits = sign;
    while (digits < stored.size() && stored[digits].unicode() >= '0' &&
           stored[digits].unicode() <= '9')
        ++digits;
    const qsizetype whole = digits - sign;
    // Short non-negative numbers such as "123" need no separator. Text with no leading digits,
    // such as "-" or "abc", is shown unchanged, but "-500" goes on to become "▲ 500".
    if (whole == 0 || (whole <= 3 && sign == 0))
        return stored;
    if (digits < stored.size()) {
        // Only a decimal part may follow the whole number.
        if (stored[digits] != QLatin1Char('.') || digits + 1 == stored.size())
            return stored;
        for (qsizetype i = digits + 1; i < stored.size(); ++i) {
            if (stored[i].unicode() < '0' || stored[i].unicode() > '9')
                return stored;
        }
    }
    QString shown;
    shown.reserve(stored.size() + whole / 3);
    // Below zero as every balance of the program reads: "▲ 25,000".
    if (sign != 0)
        shown += QStringLiteral("▲ ");
    for (qsizetype i = 0; i < whole; ++i) {
        // A comma goes before each group of three digits, counted from the right. For "12345",
        // whole is 5, so the comma comes before i=2, giving "12,345".
        if (i > 0 && (whole - i) % 3 == 0)
            shown += QLatin1Char(',');
        shown += stored[sign + i];
    }
    // The decimal part, if any, is copied as it is.
    shown += stored.mid(digits);
    return shown;
}

std::optional<std::string> TypedBudget(const QString& typed, bool& refused) {
    refused = false;
    // A blank cell means no budget, and it is not refused.
    if (typed.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<QString> amount = AmountToStore(typed);
    // A typed value is refused when it is no decimal or when its parsed amount is less than a
    // default Amount. A failed parse is compared as that default.
    if (!amount ||
        ledger::ParseAmount(amount->toStdString()).value_or(ledger::Amount()) < ledger::Amount()) {
        refused = true;
        return std::nullopt;
    }
    return amount->toStdString();
}

}  // namespace platform
