#include "mainwindow/book.h"

#include "categories/categoryicons.h"
#include "ledger/fileerror.h"
#include "ledger/settings.h"
#include "platform/errortext.h"
#include "state/chartcolors.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace mainwindow {
namespace {

using platform::FileErrorText;

}  // namespace

BookOpening OpenBook(state::AppState& book, const skin::BuiltinIcons& icons,
                     const ledger::Date& today) {
    BookOpening opening;
    auto error = [&](const QString& text) {
        opening.notices.push_back({BookNotice::Kind::Error, text});
    };
    // A folder without the category list is no book: it is refused before anything is
    // written into it.
    std::error_code ec;
    if (!std::filesystem::exists(book.folders.CategoryFile(), ec)) {
        opening.notices.push_back(
            {BookNotice::Kind::Warning, QStringLiteral("setting.dat がありません")});
        return opening;
    }
    try {
        ledger::EnsureFolder(book.folders.Icons());
    } catch (const ledger::FileError& e) {
        // Without the icon folder only the extra icons are missing; the book still works.
        error(FileErrorText(QStringLiteral("アイコンのフォルダを作成できません。"), e));
    }

    // A save killed half way leaves its temporary file; the single-instance guard is held,
    // so none of them belongs to a writer that is still running.
    book.folders.RemoveLeftoverTemporaries();

    try {
        book.ini = ledger::IniFile::Load(book.folders.SettingsFile());
    } catch (const ledger::FileError& e) {
        // The file is kept as it is: it is not written back at the end of this run.
        opening.iniUnreadable = true;
        error(
            FileErrorText(QStringLiteral("ini.ini を読み込めません。既定の設定で起動します。"), e));
    }
    book.settings = ledger::ReadSettings(book.ini);
    ledger::ForgetUnsafeIconNames(book.settings);
    categories::LoadCategoryIcons(book, icons);
    book.chartColors = state::MakeChartColors();

    try {
        ledger::EnsureFolder(book.folders.Data());
    } catch (const ledger::FileError& e) {
        error(FileErrorText(QStringLiteral("データのフォルダを作成できません。"), e));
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
        error(FileErrorText(
            QStringLiteral("undo.dat を読み込めません。元に戻す・やり直しは使えません。"), e));
    }

    try {
        book.budgets = ledger::BudgetBook::Load(book.folders.BudgetFile());
    } catch (const ledger::FileError& e) {
        // The book works without its budgets; the file is not written over.
        book.budgetsUnreadable = true;
        error(FileErrorText(QStringLiteral("budget.dat を読み込めません。予算は表示されません。"),
                            e));
    }

    try {
        book.recurring = ledger::RecurringBook::Load(book.folders.RecurringFile());
    } catch (const ledger::FileError& e) {
        book.recurringUnreadable = true;
        error(FileErrorText(
            QStringLiteral("recurring.dat を読み込めません。定期入力は行われません。"), e));
    }

    book.pageDate = today;
    if (std::optional<QString> failure = LoadCategoryList(book)) {
        error(*failure);
        return opening;
    }
    opening.usable = true;
    return opening;
}

std::optional<QString> LoadCategoryList(state::AppState& book) {
    try {
        book.categories = ledger::CategoryList::Load(book.folders.CategoryFile());
        return std::nullopt;
    } catch (const ledger::FileError& e) {
        return FileErrorText(QStringLiteral("setting.dat を読み込めません。"), e);
    }
}

std::optional<QString> AddCategory(state::AppState& book, const std::string& name, bool income) {
    try {
        if (ledger::AppendCategory(book.folders.CategoryFile(), name, income) < 0)
            return QStringLiteral(
                       "費目はこれ以上増やせません（%1 まで）。費目設定で使わない費目を"
                       "削除してから、もう一度選んでください。")
                .arg(ledger::CategoryList::kMaxEditable);
    } catch (const ledger::FileError& e) {
        return FileErrorText(QStringLiteral("費目を保存できませんでした。"), e);
    }
    return LoadCategoryList(book);
}

bool TakeIconSlots(state::AppState& book, const ledger::Settings& iconSettings,
                   const state::IconSet& icons) {
    const bool changed = book.settings.extIconCount != iconSettings.extIconCount ||
                         book.settings.extIconNames != iconSettings.extIconNames;
    book.settings.extIconCount = iconSettings.extIconCount;
    book.settings.extIconNames = iconSettings.extIconNames;
    book.icons = icons;
    return changed;
}

std::vector<int> DaysMarked(const ledger::MonthStore& store, int year, int month) {
    try {
        return store.DaysWithEntries(year, month);
    } catch (const ledger::FileError&) {
        return {};
    }
}

std::optional<QString> SaveCategoryList(state::AppState& book, const ledger::GridTable& table,
                                        const categories::CategoryChanges& changes) {
    try {
        ledger::WriteGridCellFile(book.folders.CategoryFile(), table);
    } catch (const ledger::FileError& e) {
        return FileErrorText(QStringLiteral("費目を保存できませんでした。"), e);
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

namespace {

// One save path for a book file that the program keeps in memory: never over a file that
// could not be read at start (it would lose what the user had there), atomically, and the
// book takes the new value only once it is on the disk.
template <class Value>
std::optional<QString> SaveBookFile(const QString& failed, bool unreadable, const char* name,
                                    const std::filesystem::path& path, const Value& value,
                                    Value& kept) {
    if (unreadable) {
        return failed + QStringLiteral("\n\n%1 は起動時に読み込めなかったため、上書きしません。")
                            .arg(QString::fromLatin1(name));
    }
    try {
        value.Save(path);
    } catch (const ledger::FileError& e) {
        return FileErrorText(failed, e);
    }
    kept = value;
    return std::nullopt;
}

}  // namespace

std::optional<QString> SaveRecurring(state::AppState& book,
                                     const ledger::RecurringBook& recurring) {
    return SaveBookFile(QStringLiteral("定期入力を保存できませんでした。"),
                        book.recurringUnreadable, "recurring.dat", book.folders.RecurringFile(),
                        recurring, book.recurring);
}

std::optional<QString> SaveBudgets(state::AppState& book, const ledger::BudgetBook& budgets) {
    return SaveBookFile(QStringLiteral("予算を保存できませんでした。"), book.budgetsUnreadable,
                        "budget.dat", book.folders.BudgetFile(), budgets, book.budgets);
}

std::optional<QString> SaveSettings(state::AppState& book) {
    ledger::WriteSettings(book.ini, book.settings);
    try {
        book.ini.Save(book.folders.SettingsFile());
        return std::nullopt;
    } catch (const ledger::FileError& e) {
        return FileErrorText(QStringLiteral("設定を保存できませんでした。"), e);
    }
}

}  // namespace mainwindow
