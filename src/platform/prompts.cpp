/*
 * Implements the Prompts interface with real Qt dialogs. Each call builds a modal dialog on the
 * stack, runs it until the user closes it, and turns its result back into the interface's types:
 * an Answer, a bool, or a path that is empty when nothing was chosen. Message maps Icon and
 * Buttons onto QMessageBox and gives the Cancel, Yes and No buttons Japanese captions. The file,
 * folder and print methods wrap QFileDialog, QPrintDialog and QPageSetupDialog. No state is kept
 * between calls.
 */
#include "prompts.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTreeView>

namespace platform {

Prompts::Answer QtPrompts::Message(QWidget* parent, const QString& caption, const QString& text,
                                   Icon icon, Buttons buttons) {
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setText(text);
    switch (icon) {
        case Icon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
    }
    switch (buttons) {
        case Buttons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case Buttons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            // button() only finds a button once setStandardButtons has created it, so the caption
            // must be set after that call.
            box.button(QMessageBox::Cancel)->setText(QStringLiteral("キャンセル"));
            break;
        case Buttons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.button(QMessageBox::Yes)->setText(QStringLiteral("はい"));
            box.button(QMessageBox::No)->setText(QStringLiteral("いいえ"));
            break;
    }
    // exec() returns the standard button that closed the box; any other result gets the answer the
    // interface gives for a box closed without a button.
    switch (box.exec()) {
        case QMessageBox::Ok:
            return Answer::Ok;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        default:
            if (buttons == Buttons::OkCancel)
                return Answer::Cancel;
            if (buttons == Buttons::YesNo)
                return Answer::No;
            return Answer::Ok;
    }
}

int QtPrompts::RunDialog(QDialog& dialog) {
    return dialog.exec();
}

QString QtPrompts::OpenFile(QWidget* parent, const QString& caption, const QString& filter,
                            const QString& start) {
    // The constructor takes the start folder before the filter, the reverse of this method's
    // parameters.
    QFileDialog dialog(parent, caption, start, filter);
    // Only a single file that already exists can be accepted.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setViewMode(QFileDialog::Detail);
    // Wide enough for the name, size, kind and date columns with Japanese captions.
    dialog.resize(820, 500);
    // When the dialog has no tree view of its own, none is found and the columns keep their
    // default sizes.
    if (auto* view = dialog.findChild<QTreeView*>()) {
        // The name column takes whatever width is left; every other column fits its contents.
        view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < view->header()->count(); ++column)
            view->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    // Both a cancelled dialog and an accepted one with no selection give the empty string the
    // interface promises.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtPrompts::SaveFile(QWidget* parent, const QString& caption, const QString& proposed,
                            const QString& filter) {
    // The toolkit's dialog asks before an existing file is replaced.
    return QFileDialog::getSaveFileName(parent, caption, proposed, filter);
}

QString QtPrompts::ChooseFolder(QWidget* parent, const QString& caption, const QString& start) {
    return QFileDialog::getExistingDirectory(parent, caption, start);
}

bool QtPrompts::PrintDialog(QWidget* parent, QPrinter& printer) {
    // On OK the dialog writes the user's choices into `printer`; the result is true only when it
    // was accepted.
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrompts::PrinterSetup(QWidget* parent, QPrinter& printer) {
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace platform
