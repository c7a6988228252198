// SPDX-License-Identifier: Apache-2.0
#pragma once
// TMainActions: every action of the main window's menus, pop-up menu and header, made once here,
// and enabled in one place (UpdateActions) from the document's state. The menus, the pop-up menu
// and the header buttons all show these same actions, so that shortcuts and enabled states agree
// wherever they show. The actions belong to the window itself, so that their shortcuts answer
// wherever the focus is in it; each has the object name of its menu item ("SaveMenuItem").
//
// The everyday editing commands (clipboard, quarter turns, zoom keys, printing) are classes of
// their own in commands/; their actions are made with them, here.
//
// User-interface thread only.

#include <QList>
#include <QObject>
#include <functional>

class QAction;
class QMenu;

namespace pictomill {

class TClipboardCommands;
class TDocument;
class TMainForm;
class TPrintCommand;
class TRotateCommands;
class TZoomCommands;

class TMainActions : public QObject {
    Q_OBJECT

public:
    // The actions trigger the form's handlers; the commands see the window as `document`.
    TMainActions(TMainForm& form, TDocument& document);

    QAction* Open() const { return open_; }
    QAction* Save() const { return save_; }
    QAction* Print() const;
    QAction* Batch() const { return batch_; }
    QAction* Quit() const { return quit_; }
    QAction* Undo() const { return undo_; }
    QAction* Redo() const { return redo_; }
    QAction* Help() const { return help_; }
    QAction* About() const { return about_; }
    QAction* Resize() const { return resize_; }
    QAction* Scaling() const { return scaling_; }
    // The header's crop and before/after buttons from the menus and the keyboard: the crop tool
    // on or off, and the source shown in place of the result or the result again. The window
    // connects them to its picture area.
    QAction* Crop() const { return crop_; }
    QAction* BeforeAfter() const { return beforeAfter_; }
    // The side panel collapsed or opened again, as the hide buttons and the drawer handle do
    // with the mouse; checked while it is open.
    QAction* Panel() const { return panel_; }
    // The Edit menu's commands after Undo and Redo, in menu order with nulls for separators.
    QList<QAction*> EditingActions() const;
    QList<QAction*> ZoomActions() const;
    // The picture area's right-click menu.
    QMenu* PopupMenu() const { return popupMenu_; }

    // Enables the actions that have something to act on: those of the picture need a drawing,
    // and the commands whose windows live elsewhere need a command.
    void UpdateActions();

    // The commands whose windows live elsewhere. "Resize image", "Change application scale..."
    // and "Batch processing..." stay disabled until given a command; the coffee button's press
    // runs its own.
    void SetResizeCommand(std::function<void()> command);
    void SetScalingCommand(std::function<void()> command);
    void SetBatchCommand(std::function<void()> command);
    void SetCoffeeCommand(std::function<void()> command);
    void RunCoffeeCommand() const;

private:
    void MakeFileActions();
    void MakeEditingActions();
    void MakePopupMenu();

    TMainForm& form_;
    TDocument& document_;
    QAction* open_ = nullptr;
    QAction* save_ = nullptr;
    QAction* quit_ = nullptr;
    QAction* resize_ = nullptr;
    QAction* scaling_ = nullptr;
    QAction* batch_ = nullptr;
    QAction* help_ = nullptr;
    QAction* about_ = nullptr;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QAction* drawingAsSource_ = nullptr;
    QAction* crop_ = nullptr;
    QAction* beforeAfter_ = nullptr;
    QAction* panel_ = nullptr;
    TClipboardCommands* clipboard_ = nullptr;
    TRotateCommands* rotate_ = nullptr;
    TZoomCommands* zoom_ = nullptr;
    TPrintCommand* print_ = nullptr;
    QMenu* popupMenu_ = nullptr;
    // The actions that need a result picture to act on.
    QList<QAction*> pictureActs_;
    std::function<void()> resizeCommand_;
    std::function<void()> scalingCommand_;
    std::function<void()> batchCommand_;
    std::function<void()> coffeeCommand_;
};

} // namespace pictomill
