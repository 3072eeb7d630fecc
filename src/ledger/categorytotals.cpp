/*
 * Totals month-file lines by category. A map from each exact name to its positions is built once;
 * then each line is split into at most four views, filtered by its day, and its amount is added to
 * every position of its category, or to the caller's sum when the category is unlisted.
 */
#include "categorytotals.h"

#include "accounts.h"

#include "csvline.h"
#include "date.h"

#include <unordered_map>

namespace ledger {

std::vector<Amount> SumByCategory(const std::vector<std::string>& lines,
                                  const CategoryList& categories,
                                  const std::function<bool(int day)>& dayCounts, Amount* unlisted) {
    // A name listed twice maps to both of its positions, so each of them receives the amount.
    std::unordered_map<std::string, std::vector<int>> positions;
    for (int k = 0; k < categories.size(); ++k)
        positions[categories.Name(k)].push_back(k);
    std::vector<Amount> totals(static_cast<size_t>(categories.size()));
    std::vector<std::string_view> fields;
    std::string scratch;
    std::string category;
    for (const std::string& line : lines) {
        // Date, category, description, amount: the memo is not needed.
        SplitLineViews(line, fields, scratch, 4);
        // A line without a category field cannot be matched to any position.
        if (fields.size() < 2)
            continue;
        const std::optional<int> day = ParseInt(fields[0]);
        if (!day || !dayCounts(*day))
            continue;
        category.assign(fields[1]);
        const auto found = positions.find(category);
        if (found == positions.end()) {
            // A transfer between two accounts is money moved, not an entry of the book.
            if (unlisted != nullptr && fields.size() > 3 && !IsTransfer(category))
                *unlisted += AmountOrZero(fields[3]);
            continue;
        }
        // A listed category with no amount field still matches but adds a default-constructed
        // Amount.
        const Amount amount = fields.size() > 3 ? AmountOrZero(fields[3]) : Amount();
        for (int k : found->second)
            totals[static_cast<size_t>(k)] += amount;
    }
    return totals;
}

}  // namespace ledger
