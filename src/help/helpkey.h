#pragma once

#include <QObject>

#include <functional>
#include <string>

namespace help {

// F1 in any window of the program opens the guide at that window's section: one owner for the
// key, so that no window needs code of its own. The main window's own F1 is its menu item.
class HelpKey : public QObject {
public:
    using Open = std::function<void(QWidget& window, const std::string& section)>;
    // Watches the application's key presses for as long as `owner` lives.
    HelpKey(QObject& owner, QWidget& mainWindow, Open open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& mainWindow_;
    Open open_;
};

}  // namespace help
