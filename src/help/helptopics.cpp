/*
 * Maps a window's object name to the guide section that explains it, and a section to the heading
 * the guide window shows. Each is a linear search of a fixed table, with a fallback when nothing
 * matches.
 */
#include "help/helptopics.h"

#include <array>
#include <utility>

namespace help {

std::string SectionOf(std::string_view windowName) {
    // One row a window: its object name and the guide's anchor that explains it.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 21> kTopics{{
        {"budgetform", "budget"},     {"recurringform", "recurring"},
        {"dueform", "recurring"},     {"statementform", "statement"},
        {"yearform", "graphs"},       {"monthgraph", "graphs"},
        {"graphform", "graphs"},      {"simeform", "closing"},
        {"himokuform", "categories"}, {"monthbudgetform", "budget"},
        {"printform", "daypage"},     {"accountform", "accounts"},
        {"balanceform", "accounts"},  {"billform", "accounts"},
        {"registerform", "accounts"}, {"fnet", "phone"},
        {"heldform", "phone"},        {"calendarform", "daypage"},
        {"saveform", "files"},        {"firststartform", "start"},
        {"familydialog", "phone"},
    }};
    // The first row with the name wins, and several windows share a section: dueform and
    // recurringform both give recurring.
    for (const auto& [name, section] : kTopics) {
        if (name == windowName)
            return std::string(section);
    }
    // Any name not in the table, the main window's included, falls back to the day page.
    return "daypage";
}

std::string HeadingOf(std::string_view section) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kHeadings{{
        {"start", "はじめに"},
        {"daypage", "日々の入力"},
        {"keys", "キー一覧"},
        {"categories", "費目"},
        {"closing", "締め日"},
        {"budget", "予算"},
        {"graphs", "グラフと年間収支表"},
        {"recurring", "定期入力"},
        {"statement", "明細取込"},
        {"accounts", "口座と振替"},
        {"backup", "バックアップと復元"},
        {"phone", "電話からの入力と NET機能"},
        {"files", "家計簿のファイル"},
    }};
    for (const auto& [id, heading] : kHeadings) {
        if (id == section)
            return std::string(heading);
    }
    // An empty section, or one not in the table, gets the guide's general title.
    return "使い方ガイド";
}

}  // namespace help
