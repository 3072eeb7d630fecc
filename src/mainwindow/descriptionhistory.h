#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace mainwindow {

// The 摘要 a book has used with each category, for the completion of the 摘要 cell. Read from
// the month files when first asked and read again whenever one of them has changed since
// (an import, another day's save, an undo), so what it offers is what the files hold.
class DescriptionHistory {
public:
    explicit DescriptionHistory(std::filesystem::path dataFolder);

    // The descriptions used with `category` (CP932, matched without regard to letter case as
    // a category name is), most used first, then the most recently dated; empty ones are not
    // offered. A month file that cannot be read adds nothing: completion is a help, and the
    // page reports the file when it reads it.
    std::vector<std::string> UsedWith(std::string_view category);

private:
    struct Use {
        int count = 0;
        int lastDate = 0;  // yyyymmdd
    };
    // A month file as it was read: its name, size and modification time.
    struct Seen {
        std::string name;
        std::uintmax_t size = 0;
        std::int64_t modified = 0;
        bool operator==(const Seen&) const = default;
    };

    std::vector<Seen> Look() const;
    void Read(const std::vector<Seen>& files);

    std::filesystem::path dataFolder_;
    std::vector<Seen> seen_;
    bool read_ = false;
    // category as written -> description -> its use.
    std::map<std::string, std::map<std::string, Use>> uses_;
};

}  // namespace mainwindow
