// SPDX-License-Identifier: Apache-2.0
// TMainForm's frame: the menu bar with the window's own buttons, the resizing edges, the resize
// handler, the help message, the side panel's collapsing and re-opening, and closing.

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QMenu>
#include <QStringList>

#include "app/panel/drawer_handle.h"
#include "app/panel/gallery_page.h"
#include "app/panel/parameters_page.h"
#include "app/startup/program_settings.h"
#include "app/window/form_layout.h"
#include "app/window/frame_grips.h"
#include "app/window/header_bar.h"
#include "app/window/image_viewer.h"
#include "app/window/main_actions.h"
#include "app/window/main_form.h"
#include "app/window/menu_bar.h"
#include "app/window/metadata_menu.h"
#include "app/window/picture_area.h"
#include "app/window/picture_saver.h"
#include "app/window/recent_pictures.h"
#include "effects/effect_catalogue.h"
#include "effects/host/filters.h"
#include "session/picture_document.h"
#include "widgets/float_slider.h"
#include "widgets/panel_slider.h"
#include "widgets/sliding_stack.h"
#include "widgets/window_circle.h"

namespace pictomill {

QWidget* TMainForm::BuildMenuBar() {
    const TMainActions& actions = *actions_;
    menuBar_ = new TMenuBar(this);
    fileMenu_ = menuBar_->addMenu(tr("&File"));
    fileMenu_->setObjectName("FileMenu");
    fileMenu_->addAction(actions.Open());
    recent_ = new TRecentPictures(fileMenu_);
    fileMenu_->addMenu(recent_);
    connect(recent_, &TRecentPictures::OpenRequested, this, &TMainForm::OpenNewPicture);
    connect(recent_, &TRecentPictures::Missing, this, [this](const QString& file) {
        ReportError(tr("%1 no longer exists; it has been removed from the recent pictures.")
                        .arg(QDir::toNativeSeparators(file)));
    });
    fileMenu_->addActions({actions.Save(), actions.Print(), actions.Batch()});
    fileMenu_->addSeparator();
    fileMenu_->addAction(actions.Quit());
    QMenu* edit = menuBar_->addMenu(tr("&Edit"));
    edit->setObjectName("EditMenu");
    edit->addActions({actions.Undo(), actions.Redo()});
    edit->addSeparator();
    for (QAction* action : actions.EditingActions())
        if (action)
            edit->addAction(action);
        else
            edit->addSeparator();
    QMenu* view = menuBar_->addMenu(tr("&View"));
    view->setObjectName("ViewMenu");
    view->addActions(actions.ZoomActions());
    view->addSeparator();
    view->addAction(actions.BeforeAfter());
    view->addAction(actions.Panel());
    // The comparison also ends without the action (a header button left, a drawing shown), and
    // the panel opens and closes by the mouse too.
    connect(view, &QMenu::aboutToShow, this, [this] {
        actions_->BeforeAfter()->setChecked(pictureArea_->SourceImageShown());
        actions_->Panel()->setChecked(!panelSlider_->Collapsed());
    });
    settingsMenu_ = menuBar_->addMenu(tr("&Settings"));
    settingsMenu_->setObjectName("SettingsMenu");
    settingsMenu_->addAction(actions.Scaling());
    settingsMenu_->addMenu(new TMetadataMenu(this));
    QMenu* help = menuBar_->addMenu(tr("&Help"));
    help->setObjectName("HelpMenu");
    help->addActions({actions.Help(), actions.About()});
    connect(menuBar_->Circle1(), &TWindowCircle::Clicked, this, &TMainForm::Circle1Click);
    connect(menuBar_->Circle2(), &TWindowCircle::Clicked, this, &TMainForm::Circle2Click);
    connect(menuBar_->Circle3(), &TWindowCircle::Clicked, this, &TMainForm::Circle3Click);
    connect(menuBar_, &TMenuBar::EmptyPartDoubleClicked, this, &TMainForm::Circle2Click);
    return menuBar_;
}

void TMainForm::BuildFrame() {
    // The pointer reaching the menu bar hides the zoom slider, as the header's background does.
    connect(menuBar_, &TMenuBar::Entered, header_, &THeaderBar::HeaderToolBarMouseEnter);
    new TFrameGrips(*this);
    formLayout_ = std::make_unique<TFormLayout>(
        TFormParts{this, mainLayout_, menuBar_, header_, pictureArea_, tabControl_, drawerHandle_});
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TMainForm::FormResize() {
    if (formLayout_)
        formLayout_->FormResize();
}

void TMainForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange)
        menuBar_->SetMaximised(isMaximized());
    // A language written right to left puts the menus on the right: the circles move over.
    if (event->type() == QEvent::LayoutDirectionChange)
        FormResize();
    QMainWindow::changeEvent(event);
}

void TMainForm::RepaintViewers() {
    pictureArea_->SourceImage()->repaint();
    pictureArea_->DestImage()->repaint();
}

// --- The window's own buttons -------------------------------------------------------------

void TMainForm::Circle1Click() {
    showMinimized();
}

void TMainForm::Circle2Click() {
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void TMainForm::Circle3Click() {
    close(); // through closeEvent, which asks about a drawing not saved
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (!ConfirmQuit()) {
        event->ignore();
        return;
    }
    // Closing the window ends the program, whatever hidden windows remain.
    event->accept();
    QApplication::quit();
}

bool TMainForm::ConfirmQuit() {
    if (!document_->DrawingUnsaved() || quitConfirmed_)
        return true;
    switch (AskSaveBeforeQuit()) {
    case TQuitAnswer::Save:
        SavePicture();
        // The file is written on a worker; quitting waits for it, and a cancelled or failed
        // save keeps the window.
        WaitForSave();
        quitConfirmed_ = !document_->DrawingUnsaved();
        break;
    case TQuitAnswer::Discard:
        quitConfirmed_ = true;
        break;
    case TQuitAnswer::Cancel:
        break;
    }
    return quitConfirmed_;
}

void TMainForm::WaitForSave() {
    if (!SavingPicture())
        return;
    QEventLoop loop;
    // Queued, so that PictureSaved, connected first, has marked the drawing saved.
    connect(saver_, &TPictureSaver::Finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    loop.exec();
}

// --- Help ---------------------------------------------------------------------------------

QString TMainForm::HelpText(const TProgramSettings& settings) {
    return QStringList{tr("Help is not yet available. For any question or bug report,"),
                       tr("please send an e-mail to: ") + settings.SupportAddress, tr("Thank you,"),
                       settings.Signature}
        .join(QStringLiteral("\r\n"));
}

void TMainForm::HelpButtonClick() {
    ShowHelpMessage(HelpText(TProgramSettings::Load()));
}

void TMainForm::HelpMenuItemClick() {
    HelpButtonClick();
}

// --- The side panel -----------------------------------------------------------------------

void TMainForm::HideTabButtonClick() {
    panelSlider_->Collapse();
}

void TMainForm::OpenDrawerCircleClick() {
    panelSlider_->Reopen();
}

void TMainForm::TogglePanel() {
    const bool open = panelSlider_->Collapsed();
    if (open) {
        OpenDrawerCircleClick();
        // The keys go on in the panel, where the user left it.
        if (tabControl_->currentWidget() == gallery_)
            gallery_->FocusThumbnail(filters_->CurrentEffect != EffectId::None
                                         ? filters_->CurrentEffect
                                         : Effects().front().Id);
        else
            parameters_->Parameters(0)->setFocus(Qt::OtherFocusReason);
    } else {
        // A focus left in a panel two pixels wide could not be seen.
        if (QWidget* focused = QApplication::focusWidget(); tabControl_->isAncestorOf(focused))
            focused->clearFocus();
        HideTabButtonClick();
    }
    actions_->Panel()->setChecked(open);
}

} // namespace pictomill
