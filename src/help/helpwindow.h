#pragma once

#include <QDialog>
#include <QString>

#include <string_view>

class QTextBrowser;

namespace help {

// ヘルプ: the user guide shipped inside the program (HTML with its screenshots), read
// offline. Escape closes it.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kBrowser = "guidebrowser";

    explicit HelpWindow(QWidget* parent = nullptr);
    // Shows the guide at a section ("budget"), or at its start for an empty one.
    void ShowSection(std::string_view section);
    // The section shown last (tests and the screen reader's title).
    QString Section() const { return section_; }

private:
    QTextBrowser* browser_;
    QString section_;
};

// Opens the guide at `section` over `parent` (the window F1 was pressed in), one guide window
// a parent, brought forward when it is open already.
HelpWindow& ShowGuide(QWidget& parent, std::string_view section);

}  // namespace help
