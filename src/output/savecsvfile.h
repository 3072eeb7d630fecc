#pragma once

#include <QString>

#include <string>

class QWidget;

namespace platform {
class Prompts;
}

namespace output {

// What saving a CSV file came to; the user has been told.
struct CsvSaveResult {
    enum class Outcome { Written, Cancelled, Failed };
    Outcome outcome = Outcome::Cancelled;
    QString path;  // the file written (or that could not be)
};

// Asks where to keep a CSV file (proposed as `fileName` where the last CSV went, else in the
// documents folder), writes `bytes` there whole (the month files' atomic writer) and says
// where it went, or why not.
CsvSaveResult SaveCsvFile(QWidget& window, platform::Prompts& prompts, const QString& fileName,
                          const std::string& bytes);

}  // namespace output
