/*
 * An application-wide event filter that turns Return or keypad Enter on a focused push button or
 * tool button into a click. The installer names the filter and looks for that name among the
 * application's direct children, so a second call finds the first filter and returns.
 */
#include "platform/buttonkeys.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace platform {
namespace {

class EnterPressesButton : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on the application, the filter sees key presses for every object before the object
    // does.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Only the keypad modifier is masked off, so Shift+Enter and similar keys pass through.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (button == nullptr || !button->hasFocus() ||
            (qobject_cast<QPushButton*>(button) == nullptr &&
             qobject_cast<QToolButton*>(button) == nullptr))
            return false;
        // Auto-repeats and disabled buttons still have the key consumed, so a held Enter does not
        // reach the dialog's default handling.
        key->accept();
        // Held down, Enter presses once.
        if (!key->isAutoRepeat() && button->isEnabled())
            button->click();
        return true;
    }
};

}  // namespace

void InstallEnterPressesFocusedButton(QCoreApplication& app) {
    const QString name = QStringLiteral("vantrelEnterPressesButton");
    if (app.findChild<QObject*>(name, Qt::FindDirectChildrenOnly) != nullptr)
        return;
    // The application owns the filter as its child.
    auto* filter = new EnterPressesButton(&app);
    filter->setObjectName(name);
    app.installEventFilter(filter);
}

}  // namespace platform
