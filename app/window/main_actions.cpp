// SPDX-License-Identifier: Apache-2.0
#include "app/window/main_actions.h"

#include <QAction>
#include <QMenu>

#include "app/commands/clipboard_commands.h"
#include "app/commands/document.h"
#include "app/commands/print_command.h"
#include "app/commands/rotate_commands.h"
#include "app/commands/zoom_commands.h"
#include "app/window/main_form.h"
#include "app/window/named_action.h"
#include "effects/host/filters.h"

namespace pictomill {

TMainActions::TMainActions(TMainForm& form, TDocument& document)
    : QObject(&form)
    , form_(form)
    , document_(document) {
    setObjectName("MainActions");
    MakeFileActions();
    MakeEditingActions();
    MakePopupMenu();
}

QAction* TMainActions::Print() const {
    return print_->PrintAction();
}

QList<QAction*> TMainActions::EditingActions() const {
    return {clipboard_->CopyAction(), clipboard_->PasteAction(), drawingAsSource_, nullptr,
            rotate_->RightAction(),   rotate_->LeftAction(),     resize_,          crop_};
}

QList<QAction*> TMainActions::ZoomActions() const {
    return zoom_->Actions();
}

void TMainActions::MakeFileActions() {
    TMainForm* form = &form_;
    open_ = MakeAction(form, tr("&Open image"), "OpenImageMenuItem", {Qt::CTRL | Qt::Key_O});
    connect(open_, &QAction::triggered, form, [form] { form->OpenNewPicture(QString()); });
    save_ = MakeAction(form, tr("&Save image as..."), "SaveMenuItem", {Qt::CTRL | Qt::Key_S});
    connect(save_, &QAction::triggered, form, &TMainForm::SavePicture);
    quit_ = MakeAction(form, tr("&Quit"), "QuitMenuItem", {Qt::CTRL | Qt::Key_Q});
    // Through the window's closing, which asks about a drawing not saved.
    connect(quit_, &QAction::triggered, form, &QWidget::close);
    resize_ = MakeAction(form, tr("&Resize image"), "ResizeMenuItem", {Qt::CTRL | Qt::Key_R});
    connect(resize_, &QAction::triggered, this, [this] {
        // A run's result would come back at the old size beside a resized source.
        if (form_.Filters().FullRunActive())
            document_.ShowStatusNote(tr("The picture cannot be resized while it is being drawn. "
                                        "Wait for the drawing, or press Escape to stop it."));
        else if (resizeCommand_)
            resizeCommand_();
    });
    scaling_ = MakeAction(form, tr("Change application scale..."), "ScalingMenuItem");
    connect(scaling_, &QAction::triggered, this, [this] {
        if (scalingCommand_)
            scalingCommand_();
    });
    batch_ = MakeAction(form, tr("&Batch processing..."), "BatchMenuItem");
    connect(batch_, &QAction::triggered, this, [this] {
        if (batchCommand_)
            batchCommand_();
    });
    help_ = MakeAction(form, tr("&Help"), "HelpMenuItem", {QKeySequence::HelpContents});
    connect(help_, &QAction::triggered, form, &TMainForm::HelpMenuItemClick);
    about_ = MakeAction(form, tr("About Pictomill"), "AboutMenuItem");
    connect(about_, &QAction::triggered, form, [form] { form->ShowAbout(); });
    form->addActions({open_, save_, quit_, resize_, scaling_, help_});
}

// The commands people bring from other picture programs, beside the window's own: the history
// from the keyboard, the clipboard, stacking effects, quarter turns, zoom keys and printing.
void TMainActions::MakeEditingActions() {
    TMainForm* form = &form_;
    // The same as the undo and redo buttons, whatever those do at the ends of the history.
    undo_ = MakeAction(form, tr("&Undo"), "UndoMenuItem", {QKeySequence::Undo});
    connect(undo_, &QAction::triggered, form, &TMainForm::UndoButtonClick);
    redo_ = MakeAction(form, tr("&Redo"), "RedoMenuItem",
                       {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y});
    connect(redo_, &QAction::triggered, form, &TMainForm::RedoButtonClick);
    drawingAsSource_ =
        MakeAction(form, tr("Use the drawing as source image"), "DrawingAsSourceMenuItem");
    connect(drawingAsSource_, &QAction::triggered, form, &TMainForm::UseDrawingAsSource);
    // Beside resizing, as both change the picture's size; Ctrl+C itself copies.
    crop_ = MakeAction(form, tr("&Crop image"), "CropMenuItem", {Qt::CTRL | Qt::SHIFT | Qt::Key_C});
    // Under the zoom, a way of looking. The button shows the source while held; a key held
    // that long is hard on some hands, so here each press changes over, and the check mark
    // says which picture is on show.
    beforeAfter_ =
        MakeAction(form, tr("Show source image"), "BeforeAfterMenuItem", {Qt::CTRL | Qt::Key_B});
    beforeAfter_->setCheckable(true);
    // The panel's hide buttons and drawer handle answer the mouse only.
    panel_ = MakeAction(form, tr("Effects panel"), "PanelMenuItem", {Qt::CTRL | Qt::Key_E});
    panel_->setCheckable(true);
    panel_->setChecked(true);
    clipboard_ = new TClipboardCommands(document_);
    clipboard_->setObjectName("ClipboardCommands");
    rotate_ = new TRotateCommands(document_);
    rotate_->setObjectName("RotateCommands");
    zoom_ = new TZoomCommands(document_);
    zoom_->setObjectName("ZoomCommands");
    print_ = new TPrintCommand(document_);
    print_->setObjectName("PrintCommand");
    form->addActions({undo_, redo_, drawingAsSource_, crop_, beforeAfter_, panel_,
                      clipboard_->CopyAction(), clipboard_->PasteAction(), rotate_->RightAction(),
                      rotate_->LeftAction(), print_->PrintAction()});
    form->addActions(zoom_->Actions());
    pictureActs_ = {save_,
                    print_->PrintAction(),
                    clipboard_->CopyAction(),
                    drawingAsSource_,
                    rotate_->RightAction(),
                    rotate_->LeftAction()};
}

void TMainActions::MakePopupMenu() {
    popupMenu_ = new QMenu(&form_);
    popupMenu_->setObjectName("PopupMenu1");
    popupMenu_->addActions({open_, save_, print_->PrintAction()});
    popupMenu_->addSeparator();
    popupMenu_->addActions({undo_, redo_});
    popupMenu_->addSeparator();
    popupMenu_->addActions({clipboard_->CopyAction(), clipboard_->PasteAction(), drawingAsSource_});
    popupMenu_->addSeparator();
    popupMenu_->addActions({rotate_->RightAction(), rotate_->LeftAction()});
    popupMenu_->addSeparator();
    popupMenu_->addAction(quit_);
}

void TMainActions::UpdateActions() {
    // Opening is always possible, and so is saving while a full run works: what is saved is the
    // result as it stands. Only an empty result leaves nothing to save.
    for (QAction* action : pictureActs_)
        action->setEnabled(!document_.ResultPicture().IsEmpty());
    resize_->setEnabled(bool(resizeCommand_));
    scaling_->setEnabled(bool(scalingCommand_));
    batch_->setEnabled(bool(batchCommand_));
}

void TMainActions::SetResizeCommand(std::function<void()> command) {
    resizeCommand_ = std::move(command);
    UpdateActions();
}

void TMainActions::SetScalingCommand(std::function<void()> command) {
    scalingCommand_ = std::move(command);
    UpdateActions();
}

void TMainActions::SetBatchCommand(std::function<void()> command) {
    batchCommand_ = std::move(command);
    UpdateActions();
}

void TMainActions::SetCoffeeCommand(std::function<void()> command) {
    coffeeCommand_ = std::move(command);
}

void TMainActions::RunCoffeeCommand() const {
    if (coffeeCommand_)
        coffeeCommand_();
}

} // namespace pictomill
