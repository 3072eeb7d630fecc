#include "book/bookfiles.h"

#include "ledger/settings.h"
#include "ledger/undojournal.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace book {
namespace {

Failure FileFailure(Failure::Step step, const ledger::FileError& e) {
    return {step, Failure::Cause::File, e};
}

// One save path for a book file that the program keeps in memory: never over a file that
// could not be read at start (it would lose what the user had there), atomically, and the
// book takes the new value only once it is on the disk.
template <class Value>
std::optional<Failure> SaveBookFile(Failure::Step step, bool unreadable,
                                    const std::filesystem::path& path, const Value& value,
                                    Value& kept) {
    if (unreadable)
        return Failure{step, Failure::Cause::UnreadAtStart, std::nullopt};
    try {
        value.Save(path);
    } catch (const ledger::FileError& e) {
        return FileFailure(step, e);
    }
    kept = value;
    return std::nullopt;
}

}  // namespace

Opening OpenBook(Book& book) {
    using Step = Failure::Step;
    Opening opening;
    // A folder without the category list is no book: it is refused before anything is
    // written into it.
    std::error_code ec;
    if (!std::filesystem::exists(book.folders.CategoryFile(), ec)) {
        opening.failures.push_back({Step::FindCategoryList, Failure::Cause::Missing, {}});
        return opening;
    }
    try {
        ledger::EnsureFolder(book.folders.Icons());
    } catch (const ledger::FileError& e) {
        // Without the icon folder only the extra icons are missing; the book still works.
        opening.failures.push_back(FileFailure(Step::MakeIconFolder, e));
    }

    // A save killed half way leaves its temporary file; the single-instance guard is held,
    // so none of them belongs to a writer that is still running.
    book.folders.RemoveLeftoverTemporaries();

    opening.newBook = !std::filesystem::exists(book.folders.SettingsFile(), ec) &&
                      (!std::filesystem::exists(book.folders.Data(), ec) ||
                       std::filesystem::is_empty(book.folders.Data(), ec));
    try {
        book.ini = ledger::IniFile::Load(book.folders.SettingsFile());
    } catch (const ledger::FileError& e) {
        // The file is kept as it is: it is not written back at the end of this run.
        opening.iniUnreadable = true;
        opening.failures.push_back(FileFailure(Step::ReadSettings, e));
    }
    book.settings = ledger::ReadSettings(book.ini);
    ledger::ForgetUnsafeIconNames(book.settings);

    try {
        ledger::EnsureFolder(book.folders.Data());
    } catch (const ledger::FileError& e) {
        opening.failures.push_back(FileFailure(Step::MakeDataFolder, e));
        return opening;
    }

    try {
        // A later version's list is neither read nor written: this run keeps none.
        auto journal = std::make_shared<ledger::UndoJournal>(
            ledger::UndoJournal::Load(book.folders.UndoFile()));
        if (journal->Writable())
            book.store.SetJournal(std::move(journal));
    } catch (const ledger::FileError& e) {
        // The book works without it; the file is not written over.
        opening.failures.push_back(FileFailure(Step::ReadUndo, e));
    }

    try {
        book.budgets = ledger::BudgetBook::Load(book.folders.BudgetFile());
    } catch (const ledger::FileError& e) {
        // The book works without its budgets; the file is not written over.
        book.budgetsUnreadable = true;
        opening.failures.push_back(FileFailure(Step::ReadBudgets, e));
    }

    try {
        book.recurring = ledger::RecurringBook::Load(book.folders.RecurringFile());
    } catch (const ledger::FileError& e) {
        book.recurringUnreadable = true;
        opening.failures.push_back(FileFailure(Step::ReadRecurring, e));
    }

    try {
        book.accounts = ledger::AccountBook::Load(book.folders.AccountFile());
    } catch (const ledger::FileError& e) {
        book.accountsUnreadable = true;
        opening.failures.push_back(FileFailure(Step::ReadAccounts, e));
    }

    if (std::optional<Failure> failure = LoadCategoryList(book)) {
        opening.failures.push_back(std::move(*failure));
        return opening;
    }
    opening.usable = true;
    return opening;
}

std::optional<Failure> LoadCategoryList(Book& book) {
    try {
        book.categories = ledger::CategoryList::Load(book.folders.CategoryFile());
        return std::nullopt;
    } catch (const ledger::FileError& e) {
        return FileFailure(Failure::Step::ReadCategoryList, e);
    }
}

std::optional<Failure> AddCategory(Book& book, const std::string& name, bool income) {
    try {
        if (ledger::AppendCategory(book.folders.CategoryFile(), name, income) < 0)
            return Failure{Failure::Step::SaveCategoryList, Failure::Cause::ListFull, {}};
    } catch (const ledger::FileError& e) {
        return FileFailure(Failure::Step::SaveCategoryList, e);
    }
    return LoadCategoryList(book);
}

std::optional<Failure> SaveCategoryList(Book& book, const ledger::GridTable& table,
                                        const ledger::CategoryChanges& changes) {
    try {
        ledger::WriteGridCellFile(book.folders.CategoryFile(), table);
    } catch (const ledger::FileError& e) {
        return FileFailure(Failure::Step::SaveCategoryList, e);
    }
    // The budgets follow their categories: a renamed one keeps its lines, a deleted one's go.
    if (changes.renamed.empty() && changes.removed.empty())
        return std::nullopt;
    ledger::BudgetBook budgets = book.budgets;
    budgets.ApplyCategoryChanges(changes.renamed, changes.removed);
    if (budgets.Lines() == book.budgets.Lines())
        return std::nullopt;
    return SaveBudgets(book, budgets);
}

std::optional<Failure> SaveRecurring(Book& book, const ledger::RecurringBook& recurring) {
    return SaveBookFile(Failure::Step::SaveRecurring, book.recurringUnreadable,
                        book.folders.RecurringFile(), recurring, book.recurring);
}

std::optional<Failure> SaveBudgets(Book& book, const ledger::BudgetBook& budgets) {
    return SaveBookFile(Failure::Step::SaveBudgets, book.budgetsUnreadable,
                        book.folders.BudgetFile(), budgets, book.budgets);
}

std::optional<Failure> SaveAccounts(Book& book, const ledger::AccountBook& accounts) {
    return SaveBookFile(Failure::Step::SaveAccounts, book.accountsUnreadable,
                        book.folders.AccountFile(), accounts, book.accounts);
}

std::optional<Failure> SaveSettings(Book& book) {
    ledger::WriteSettings(book.ini, book.settings);
    try {
        book.ini.Save(book.folders.SettingsFile());
        return std::nullopt;
    } catch (const ledger::FileError& e) {
        return FileFailure(Failure::Step::SaveSettings, e);
    }
}

std::vector<int> DaysMarked(const ledger::MonthStore& store, int year, int month) {
    try {
        return store.DaysWithEntries(year, month);
    } catch (const ledger::FileError&) {
        return {};
    }
}

}  // namespace book
