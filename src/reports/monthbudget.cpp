/*
 * Sets each expense category's budget beside what it spent in an accounting month. BudgetOfMonthOf
 * reads the span's lines, sums them by category and hands the totals to BudgetOfMonth by list
 * position. BudgetLineValue gives the budget of one category, or of all of them, for the month
 * graph.
 */
#include "reports/monthbudget.h"

#include "ledger/categorytotals.h"

namespace reports {

int MonthKey(const ledger::AccountingMonth& span) {
    // Uses the label's month, not the first day's: a label of March 2024 gives 202403.
    return span.label.year * 100 + span.label.month;
}

std::optional<ledger::Amount> CategoryBudget::Remaining() const {
    if (!budget)
        return std::nullopt;
    return *budget - spent;
}

const CategoryBudget* MonthBudget::Find(const std::string& name) const {
    for (const CategoryBudget& line : categories) {
        if (line.name == name)
            return &line;
    }
    return nullptr;
}

MonthBudget BudgetOfMonth(const ledger::BudgetBook& budgets, const ledger::CategoryList& categories,
                          int monthKey, const std::function<ledger::Amount(int position)>& spent) {
    MonthBudget month;
    for (int k = 0; k < categories.size(); ++k) {
        if (categories.IsIncome(k))
            continue;
        CategoryBudget line;
        line.name = categories.Name(k);
        line.budget = budgets.For(monthKey, line.name);
        line.spent = spent(k);
        if (line.budget) {
            month.any = true;
            month.totalBudget += *line.budget;
            // Overruns lower the total: budgets of 10000 and 5000 with spending of 12000 and 1000
            // leave -2000 + 4000 = 2000.
            month.totalRemaining += *line.Remaining();
        }
        month.categories.push_back(std::move(line));
    }
    return month;
}

MonthBudget BudgetOfMonthOf(const ledger::MonthStore& store, const ledger::BudgetBook& budgets,
                            const ledger::CategoryList& categories,
                            const ledger::ClosingDay& closing, const ledger::Date& date) {
    const ledger::AccountingMonth span = ledger::AccountingMonthOf(date, closing);
    std::vector<std::string> lines;
    store.ReadPeriodLines(span.first, span.last, closing.day != 0, lines);
    const std::vector<ledger::Amount> totals =
        ledger::SumByCategory(lines, categories, [](int) { return true; });
    return BudgetOfMonth(budgets, categories, MonthKey(span),
                         [&totals](int k) { return totals[static_cast<size_t>(k)]; });
}

std::optional<ledger::Amount> BudgetLineValue(const ledger::BudgetBook& budgets,
                                              const ledger::CategoryList& categories, int monthKey,
                                              int categoryOrAll) {
    if (categoryOrAll != kAllExpenses) {
        // A position outside the list, or an income category, has no line.
        if (categoryOrAll < 0 || categoryOrAll >= categories.size() ||
            categories.IsIncome(categoryOrAll)) {
            return std::nullopt;
        }
        return budgets.For(monthKey, categories.Name(categoryOrAll));
    }
    std::optional<ledger::Amount> total;
    for (int k = 0; k < categories.size(); ++k) {
        if (categories.IsIncome(k))
            continue;
        // The total stays empty until some category has a budget, so a month without budgets has
        // no line rather than a line at 0.
        if (std::optional<ledger::Amount> one = budgets.For(monthKey, categories.Name(k)))
            total = total.value_or(ledger::Amount()) + *one;
    }
    return total;
}

}  // namespace reports
