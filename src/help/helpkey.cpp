/*
 * Turns a plain F1 anywhere in the application into a call of the given opener, with the window it
 * was pressed in and that window's guide section. F1 in the main window or in the guide window is
 * left to those windows.
 */
#include "help/helpkey.h"

#include "help/helptopics.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace help {

HelpKey::HelpKey(QObject& owner, QWidget& mainWindow, Open open)
    : QObject(&owner), mainWindow_(mainWindow), open_(std::move(open)) {
    qApp->installEventFilter(this);
}

bool HelpKey::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1 ||
        static_cast<QKeyEvent*>(event)->modifiers() != Qt::NoModifier) {
        return QObject::eventFilter(watched, event);
    }
    QWidget* window = QApplication::activeWindow();
    if (!window) {
        if (auto* widget = qobject_cast<QWidget*>(watched))
            window = widget->window();
    }
    // The main window's F1 is its menu item's shortcut; the guide's own F1 does nothing.
    if (!window || window == &mainWindow_ || window->objectName() == QLatin1String("helpwindow"))
        return QObject::eventFilter(watched, event);
    // Returning true consumes the key, so the window itself never also sees this F1.
    open_(*window, SectionOf(window->objectName().toStdString()));
    return true;
}

}  // namespace help
