#pragma once

#include "ledger/accounts.h"

#include <QString>
#include <QStringList>

#include <optional>

// The account editor's table without widgets: what each cell shows, what it offers, and how
// a typed or picked text changes the accounts.
namespace accounts {

enum AccountColumn {
    kName = 0,
    kKind,
    kOpening,
    kOpeningDate,
    kState,
    kClosingDay,  // a card's only, as are the three after it
    kPaymentDay,
    kPaymentMonths,
    kPayingAccount,
    kAccountColumns,
};

// The column captions, in order.
QStringList ColumnCaptions();
// The kind's name as the user reads it: 現金, 銀行, クレジットカード, 電子マネー.
QString KindName(ledger::AccountKind kind);

// The accounts the editor starts from: the book's, or for a book without accounts its one
// account (the wallet that holds every entry so far), so that it can be named and others
// added after it.
ledger::AccountBook StartingAccounts(const ledger::AccountBook& book);

// What the cell shows; a card's columns read "―" for other accounts.
QString CellText(const ledger::AccountBook& book, const ledger::Account& account, int column);
// Whether the cell can be edited (a card's columns only for a card).
bool CellEditable(const ledger::Account& account, int column);
// The choices of a column picked from a list; empty for a column that is typed.
QStringList CellChoices(const ledger::AccountBook& book, const ledger::Account& account,
                        int column);

// Sets a cell of the account `id` from its text. nullopt when it was taken; else why it was
// refused, in the user's words (the account is then unchanged).
std::optional<QString> SetCell(ledger::AccountBook& book, int id, int column, const QString& text);

}  // namespace accounts
