#pragma once

#include <string>
#include <string_view>

namespace help {

// The section of the user guide that explains a window, by the window's object name
// ("budgetform" → "budget"); the day page's for the main window and any window not listed.
std::string SectionOf(std::string_view windowName);

// The heading of a section of the guide (UTF-8, "予算"), as the guide's window names it in
// its title; "使い方ガイド" for the start or a section not known.
std::string HeadingOf(std::string_view section);

}  // namespace help
