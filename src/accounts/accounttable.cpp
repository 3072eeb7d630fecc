/*
 * Keeps the account editor's rules apart from its widgets. For each cell of an account it gives
 * the text shown, whether the cell is editable and the choices of its list; SetCell turns a typed
 * or picked text back into a change of the book. The editor compares a finished text with CellText
 * to skip unchanged cells. It uses CellChoices both to fill its combo boxes and, through SetCell,
 * to refuse text outside the list. Names are held in the book as CP932 bytes and converted
 * wherever they meet a QString.
 */
#include "accounts/accounttable.h"

#include "ledger/cp932.h"
#include "ledger/numberformat.h"
#include "platform/amounttext.h"
#include "platform/textcodec.h"

#include <QRegularExpression>

namespace accounts {
namespace {

using ledger::AccountKind;

// Shown in a card's column for every account that is not a card.
const QString kNotCard = QStringLiteral("―");
const QString kMonthEnd = QStringLiteral("月末");

// The kinds in the order the 種類 list shows them; SetCell maps a picked name back through the same
// array.
constexpr AccountKind kKinds[] = {AccountKind::Cash, AccountKind::Bank, AccountKind::Card,
                                  AccountKind::EMoney};

// Day 0 stands for the last day of the month in both directions: DayText shows 0 as 月末, and
// SetCell stores 月末 as 0.
QString DayText(int day) {
    return day == 0 ? kMonthEnd : QString::number(day);
}

QStringList DayChoices() {
    // Only days 1 to 28 are offered, so every numeric day exists in every month; later days are
    // covered by 月末.
    QStringList days{kMonthEnd};
    for (int d = 1; d <= 28; ++d)
        days << QString::number(d);
    return days;
}

QString DateText(const std::optional<ledger::Date>& date) {
    if (!date)
        return {};
    // Month and day are padded, so March 1 of 2024 shows as 2024/03/01. An unset date shows as an
    // empty cell.
    return QStringLiteral("%1/%2/%3")
        .arg(date->year)
        .arg(date->month, 2, 10, QLatin1Char('0'))
        .arg(date->day, 2, 10, QLatin1Char('0'));
}

// "2024/3/1", "2024-03-01" or "20240301"; nullopt for anything else.
std::optional<ledger::Date> TypedDate(const QString& typed) {
    const QString text = typed.trimmed();
    // The separator may be a slash, a hyphen or a dot, and month and day take one or two digits.
    // "20240301" does not match here and falls to the plain pattern, which splits it as 2024, 03
    // and 01.
    static const QRegularExpression split(
        QStringLiteral("^(\\d{4})[/\\-.](\\d{1,2})[/\\-.](\\d{1,2})$"));
    static const QRegularExpression plain(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    QRegularExpressionMatch m = split.match(text);
    if (!m.hasMatch())
        m = plain.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const ledger::Date date{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
    // The patterns check only digit counts, so a text such as 2024/13/01 matches them; IsValid
    // decides whether that date is kept.
    if (!date.IsValid())
        return std::nullopt;
    return date;
}

}  // namespace

QStringList ColumnCaptions() {
    return {QStringLiteral("名前"),   QStringLiteral("種類"),   QStringLiteral("開始残高"),
            QStringLiteral("開始日"), QStringLiteral("状態"),   QStringLiteral("締め日"),
            QStringLiteral("支払日"), QStringLiteral("支払月"), QStringLiteral("支払口座")};
}

QString KindName(AccountKind kind) {
    switch (kind) {
        case AccountKind::Cash:
            return QStringLiteral("現金");
        case AccountKind::Bank:
            return QStringLiteral("銀行");
        case AccountKind::Card:
            return QStringLiteral("クレジットカード");
        case AccountKind::EMoney:
            return QStringLiteral("電子マネー");
    }
    return {};
}

ledger::AccountBook StartingAccounts(const ledger::AccountBook& book) {
    if (!book.Accounts().empty())
        return book;
    return ledger::AccountBook::OneAccount(ledger::ToCp932("財布"));
}

QString CellText(const ledger::AccountBook& book, const ledger::Account& a, int column) {
    // The card-only columns are the four from kClosingDay on, so they are answered before the
    // switch for any account that is not a card.
    if (column >= kClosingDay && !a.IsCard())
        return kNotCard;
    switch (column) {
        case kName:
            return platform::FromCp932(a.name);
        case kKind:
            return KindName(a.kind);
        case kOpening:
            return QString::fromStdString(ledger::FormatNumber(a.opening, "#,0.##"));
        case kOpeningDate:
            return DateText(a.openingDate);
        case kState:
            return a.closed ? QStringLiteral("閉鎖") : QStringLiteral("使用中");
        case kClosingDay:
            return DayText(a.closingDay);
        case kPaymentDay:
            return DayText(a.paymentDay);
        case kPaymentMonths:
            // Any value but 2 reads as 翌月; SetCell stores only 1 or 2.
            return a.paymentMonths == 2 ? QStringLiteral("翌々月") : QStringLiteral("翌月");
        case kPayingAccount:
            // A payingId of 0 means the card has no paying account, and the cell is left empty.
            return a.payingId == 0 ? QString() : platform::FromCp932(book.NameOf(a.payingId));
        default:
            return {};
    }
}

bool CellEditable(const ledger::Account& account, int column) {
    return column < kClosingDay || account.IsCard();
}

QStringList CellChoices(const ledger::AccountBook& book, const ledger::Account& account,
                        int column) {
    switch (column) {
        case kKind: {
            QStringList kinds;
            for (AccountKind kind : kKinds)
                kinds << KindName(kind);
            return kinds;
        }
        case kState:
            return {QStringLiteral("使用中"), QStringLiteral("閉鎖")};
        case kClosingDay:
        case kPaymentDay:
            return DayChoices();
        case kPaymentMonths:
            return {QStringLiteral("翌月"), QStringLiteral("翌々月")};
        case kPayingAccount: {
            QStringList names;
            for (const ledger::Account& a : book.Accounts()) {
                // A paying account cannot be a card, and it cannot be the account itself.
                if (!a.IsCard() && a.id != account.id)
                    names << platform::FromCp932(a.name);
            }
            return names;
        }
        default:
            return {};
    }
}

std::optional<QString> SetCell(ledger::AccountBook& book, int id, int column, const QString& text) {
    const ledger::Account* found = book.Find(id);
    // An empty reason is a silent refusal, which AcceptCell takes without a message.
    if (!found)
        return QString();
    // The change is made on a copy and written back with Update only at the end, so every refusal
    // leaves the book as it was.
    ledger::Account a = *found;
    if (!CellEditable(a, column))
        return QString();
    const QStringList choices = CellChoices(book, a, column);
    // Every list column is checked here, so the cases below can rely on the text being one of the
    // choices. The kind loop and the paying-account lookup both depend on this.
    if (!choices.isEmpty() && !choices.contains(text))
        return QStringLiteral("一覧から選んでください。");
    switch (column) {
        case kName: {
            const QString name = text.trimmed();
            if (name.isEmpty())
                return QStringLiteral("口座の名前を入力してください。");
            std::string bytes;
            try {
                // A character with no CP932 form throws, and the exception's message is shown as
                // the reason.
                bytes = platform::ToCp932(name);
            } catch (const ledger::Cp932Error& e) {
                return platform::FromUtf8(e.what());
            }
            if (ledger::IsTransfer(bytes))
                return QStringLiteral("「振替」は口座の名前にできません。");
            if (name.contains(QStringLiteral("→")))
                return QStringLiteral("口座の名前に「→」は使えません。");
            // The account found may be this one, for instance when only spaces around the name
            // changed; only another account with the name refuses it.
            if (const ledger::Account* same = book.FindByName(bytes); same && same->id != id)
                return QStringLiteral("同じ名前の口座があります。");
            a.name = bytes;
            break;
        }
        case kKind:
            for (AccountKind kind : kKinds) {
                if (KindName(kind) == text)
                    a.kind = kind;
            }
            break;
        case kOpening: {
            // A cleared amount becomes 0; any other text must pass AmountToStore.
            const std::optional<QString> stored = text.trimmed().isEmpty()
                                                      ? std::optional<QString>(QStringLiteral("0"))
                                                      : platform::AmountToStore(text);
            if (!stored)
                return QStringLiteral("金額は数字で入力してください。");
            a.opening = ledger::AmountOrZero(stored->toStdString());
            break;
        }
        case kOpeningDate:
            if (text.trimmed().isEmpty()) {
                a.openingDate.reset();
            } else if (std::optional<ledger::Date> date = TypedDate(text)) {
                a.openingDate = date;
            } else {
                return QStringLiteral("日付は 2024/3/1 のように入力してください。");
            }
            break;
        case kState:
            a.closed = text == QStringLiteral("閉鎖");
            break;
        case kClosingDay:
            // After the choices check the text is 月末 or one of 1 to 28, so toInt always reads a
            // number here.
            a.closingDay = text == kMonthEnd ? 0 : text.toInt();
            break;
        case kPaymentDay:
            a.paymentDay = text == kMonthEnd ? 0 : text.toInt();
            break;
        case kPaymentMonths:
            a.paymentMonths = text == QStringLiteral("翌々月") ? 2 : 1;
            break;
        case kPayingAccount:
            // The choices check limited the text to names of the book's accounts that are neither
            // cards nor this account, so the lookup finds one of them.
            a.payingId = book.FindByName(platform::ToCp932(text))->id;
            break;
        default:
            return QString();
    }
    book.Update(a);
    return std::nullopt;
}

}  // namespace accounts
