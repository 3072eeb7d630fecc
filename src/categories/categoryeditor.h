#pragma once

#include <QDialog>
#include <QPoint>

#include <functional>
#include <optional>
#include "platform/gridview.h"

#include "categories/categorymodel.h"
#include "ledger/categorylist.h"
#include "ledger/folders.h"
#include "ledger/gridcellfile.h"
#include "ledger/settings.h"
#include "platform/prompts.h"
#include "skin/iconset.h"
#include "skin/skin.h"

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace categories {

class CategoryEditor;

// 費目設定: edits the category list file as one table and writes it back whole on a
// confirmed save. Also attaches extra icons to the user's own categories.
class CategoryEditor : public QDialog {
    Q_OBJECT
public:
    // The controls' object names (their designer names), set in one table by the
    // constructor; tests and tools find the controls by these.
    static constexpr const char* kTitle = "Label1";
    static constexpr const char* kBackground = "Imagemain";
    static constexpr const char* kTable = "maingrid";
    static constexpr const char* kSaveButton = "SpeedButton1";
    static constexpr const char* kCancelButton = "SpeedButton2";
    static constexpr const char* kAddButton = "SpeedButton3";
    static constexpr const char* kDeleteButton = "SpeedButton4";
    static constexpr const char* kFocusSink = "focusbutton";
    static constexpr const char* kIconMenu = "PopupMenu1";
    static constexpr const char* kAddIconItem = "ADDICON1";
    static constexpr const char* kDeleteIconItem = "DelICON1";

    CategoryEditor(platform::Prompts& prompts, const skin::SkinImages& skin,
                   QWidget* parent = nullptr);

    // Writes the table as the category list file, with how its names changed since it was
    // read; what failed, in the user's words.
    using SaveTable = std::function<std::optional<QString>(const ledger::GridTable&,
                                                           const ledger::CategoryChanges&)>;
    // What the editor hands back: the extra icon slots as the user left them (ADD ICON and
    // Del ICON take effect at once, saved or not), for the caller to apply.
    struct IconSlots {
        ledger::Settings settings;  // its extIconCount and extIconNames
        skin::IconSet icons;
    };

    CategoryModel& model() { return model_; }

    // Shows the editor on the category list file of the book in `folders` until the user
    // closes it; a confirmed save goes through `save` (a failure keeps the editor open with
    // its edits). The rows' icons are those of `categories` and `iconSlots`; the editor works on
    // its own copies. The caller reads the list again afterwards, saved or not, and applies
    // the icon slots handed back.
    IconSlots Edit(const ledger::ProgramFolders& folders, const ledger::CategoryList& categories,
                   IconSlots iconSlots, SaveTable save);

    // Reads the category list file into the table; false (the user told) when it cannot be
    // read, and the editor should not open.
    bool FormShow();

    // Called by the delegate when a cell's edit is finished; false refuses it.
    bool AcceptEdit(const QModelIndex& index, const QString& text);

protected:
    void reject() override;

private:
    void SaveAndClose();        // 保存して閉じる
    void Cancel();              // キャンセル
    void AddCategory();         // 費目追加
    void DeleteSelectedRows();  // 選択行削除
    void AddIcon();             // ADD ICON: the row under the last press
    void DeleteIcon();          // Del ICON
    void CloseByEscape();
    QPixmap RowIcon(int row) const;
    // The slot of the model row under the last press, or -1.
    int SlotUnderPress() const;

    // The controls; their designer names are their object names (the constructor's table).
    QLabel* title_;              // Label1: "費目設定"
    QLabel* background_;         // Imagemain: the skin
    platform::GridView* table_;  // maingrid: Enter walks its cells
    QPushButton* saveButton_;    // SpeedButton1: 保存して閉じる
    QPushButton* cancelButton_;  // SpeedButton2: キャンセル
    QPushButton* addButton_;     // SpeedButton3: 費目追加
    QPushButton* deleteButton_;  // SpeedButton4: 選択行削除
    QPushButton* focusSink_;     // focusbutton: takes the focus off the table
    QMenu* iconMenu_;            // PopupMenu1: ADD ICON, Del ICON

    // What the editor shows, as it was handed in (none before the first Edit).
    std::optional<ledger::ProgramFolders> folders_;
    ledger::CategoryList categories_;
    IconSlots slots_;
    SaveTable save_;
    platform::Prompts& prompts_;
    CategoryModel model_;
    bool closingByCommand_ = false;
    // The table differs from the file it was read from (a name, a kind, a row added or
    // deleted): Escape asks before it drops that.
    bool edited_ = false;
};

}  // namespace categories
