/*
 * Offers the recurring occurrences that are due, then writes what the user chose. GatherDue
 * collects them; with none the user is not asked. Otherwise the due-entries dialog is built as a
 * child of `window` and asked. EnterDue runs on a copy of the book, so the caller's book is
 * replaced only when writing succeeds. The result tells whether the user was asked, how many rows
 * were added and whether the book changed.
 */
#include "recurring/offerdue.h"

#include "ledger/fileerror.h"
#include "platform/errortext.h"
#include "platform/objectnames.h"
#include "platform/prompts.h"
#include "recurring/dueentriesdialog.h"

namespace recurring {

OfferResult OfferDueEntries(QWidget& window, const ledger::MonthStore& store,
                            const ledger::CategoryList& categories, ledger::RecurringBook& book,
                            const std::filesystem::path& file, const ledger::Date& today,
                            platform::Prompts& prompts) {
    // Default result: not asked, nothing added, book unchanged. This is what returns when nothing
    // is due.
    OfferResult result;
    const std::vector<ledger::DueEntry> due = ledger::GatherDue(book, categories, today);
    if (due.empty())
        return result;
    result.asked = true;
    const DueAnswer answer = platform::ChildOnFirstUse<DueEntriesDialog>(window, "dueform", [&] {
                                 return new DueEntriesDialog(prompts, &window);
                             }).Ask(due);
    // Later leaves the book as it was, so the same occurrences are gathered again next time.
    if (answer.kind == DueAnswer::Kind::Later)
        return result;
    // Skip passes all false, so EnterDue receives every due entry but writes none of them. For
    // example, 3 due entries give {false, false, false}.
    const std::vector<bool> chosen = answer.kind == DueAnswer::Kind::Enter
                                         ? answer.chosen
                                         : std::vector<bool>(due.size(), false);
    // EnterDue works on this copy. If it throws, `book` keeps its old state and bookChanged stays
    // false.
    ledger::RecurringBook updated = book;
    try {
        const ledger::EnterResult entered = ledger::EnterDue(store, updated, file, due, chosen);
        result.added = entered.added;
        result.bookChanged = true;
        book = std::move(updated);
        // Only Enter reports counts; Skip closes without a message.
        if (answer.kind == DueAnswer::Kind::Enter) {
            QString text = QStringLiteral("定期入力を%1件入力しました。").arg(entered.added);
            if (entered.alreadyThere > 0) {
                text += QStringLiteral("\n%1件は同じ行がすでにあったため、入力しませんでした。")
                            .arg(entered.alreadyThere);
            }
            prompts.Message(&window, QStringLiteral("定期入力"), text,
                            platform::Prompts::Icon::Information, platform::Prompts::Buttons::Ok);
        }
    } catch (const ledger::FileError& e) {
        // Days written before the failure are found again next time, and not written twice.
        prompts.Error(&window, platform::FileErrorText(
                                   QStringLiteral("定期入力を書き込めませんでした。"), e));
        return result;
    }
    return result;
}

}  // namespace recurring
