// SPDX-License-Identifier: Apache-2.0
#pragma once
// The main window for tests: its parts found the Qt Test way, by the object names the window
// gives them (the control names used throughout), and the window as the splash window leaves
// it: shown at a size, its content visible and laid out, the side panel open.
//
// A part the window does not have is null, so a renamed control fails the test that looks for
// it rather than passing unseen.

#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include "app/commands/clipboard_commands.h"
#include "app/commands/parameter_file_commands.h"
#include "app/panel/drawer_handle.h"
#include "app/panel/gallery_page.h"
#include "app/panel/parameters_page.h"
#include "app/panel/side_panel.h"
#include "app/window/header_bar.h"
#include "app/window/image_viewer.h"
#include "app/window/main_actions.h"
#include "app/window/main_form.h"
#include "app/window/menu_bar.h"
#include "app/window/picture_area.h"
#include "app/window/recent_pictures.h"
#include "app/window/status_note.h"
#include "app/window/window_view.h"
#include "effects/host/filters.h"
#include "session/picture_document.h"
#include "widgets/header_button.h"
#include "widgets/panel_slider.h"
#include "widgets/sliding_stack.h"

namespace pictomill {

// The window's part of this type and object name, or null. At an application scale other than 1
// MainLayout lives in a graphics scene (scaled_content.h), no longer among the window's children,
// so it is searched too.
template <class T> T* Named(const TMainForm& form, const char* name) {
    if (T* part = form.findChild<T*>(QLatin1String(name)))
        return part;
    return form.MainLayout()->findChild<T*>(QLatin1String(name));
}

// The window's action of this object name ("SaveMenuItem"), or null.
inline QAction* ActionNamed(const TMainForm& form, const char* name) {
    return Named<QAction>(form, name);
}

// The parts, by their control names.
inline TPictureArea* SourceImageContainer(const TMainForm& form) {
    return Named<TPictureArea>(form, "SourceImageContainer");
}
inline TImageViewer* SourceImage(const TMainForm& form) {
    return Named<TImageViewer>(form, "SourceImage");
}
inline TImageViewer* DestImage(const TMainForm& form) {
    return Named<TImageViewer>(form, "DestImage");
}
inline THeaderBar* HeaderToolBar(const TMainForm& form) {
    return Named<THeaderBar>(form, "HeaderToolBar");
}
inline THeaderButton* UndoButton(const TMainForm& form) {
    return Named<THeaderButton>(form, "UndoButton");
}
inline THeaderButton* RedoButton(const TMainForm& form) {
    return Named<THeaderButton>(form, "RedoButton");
}
inline THeaderButton* HelpButton(const TMainForm& form) {
    return Named<THeaderButton>(form, "HelpButton");
}
inline THeaderButton* CoffeeButton(const TMainForm& form) {
    return Named<THeaderButton>(form, "CoffeeButton");
}
inline TMenuBar* MenuBar1(const TMainForm& form) {
    return Named<TMenuBar>(form, "MenuBar1");
}
inline QMenu* FileMenu(const TMainForm& form) {
    return Named<QMenu>(form, "FileMenu");
}
inline QMenu* PopupMenu1(const TMainForm& form) {
    return Named<QMenu>(form, "PopupMenu1");
}
inline TRecentPictures* RecentPictures(const TMainForm& form) {
    return Named<TRecentPictures>(form, "RecentMenu");
}
inline TSlidingStack* TabControl1(const TMainForm& form) {
    return Named<TSlidingStack>(form, "TabControl1");
}
inline TGalleryPage* Gallery(const TMainForm& form) {
    return Named<TGalleryPage>(form, "MainTab");
}
inline TParametersPage* ParametersPage(const TMainForm& form) {
    return Named<TParametersPage>(form, "ParametersTab");
}
inline TDrawerHandle* OpenDrawerCircle(const TMainForm& form) {
    return Named<TDrawerHandle>(form, "OpenDrawerCircle");
}
inline TPanelSlider* PanelSlider(const TMainForm& form) {
    return Named<TPanelSlider>(form, "PanelSlider");
}
inline TStatusNote* StatusNote(const TMainForm& form) {
    return Named<TStatusNote>(form, "StatusNote");
}
inline QProgressBar* ProgressBar(const TMainForm& form) {
    return Named<QProgressBar>(form, "ProgressBar");
}
inline QLabel* ProgressLabel(const TMainForm& form) {
    return Named<QLabel>(form, "ProgressLabel");
}
inline QTimer& UpdatePreviewTimer(const TMainForm& form) {
    return *Named<QTimer>(form, "UpdatePreviewTimer");
}
inline TClipboardCommands* ClipboardCommands(const TMainForm& form) {
    return Named<TClipboardCommands>(form, "ClipboardCommands");
}
inline TParameterFileCommands* ParameterFileCommands(const TMainForm& form) {
    return Named<TParameterFileCommands>(form, "ParameterFileCommands");
}

inline bool ShowHandedOver(TMainForm& form, QSize size) {
    form.resize(size);
    form.show();
    form.MainLayout()->show();
    // Open at once, in place of the opening that waits for the splash window.
    PanelSlider(form)->Run(PanelWidth, PanelWidth);
    PanelSlider(form)->SetWidth(PanelWidth);
    form.FormResize();
    return QTest::qWaitForWindowExposed(&form);
}

// The menu bar's menu whose title is this, or null.
inline QMenu* MenuTitled(TMenuBar* bar, const QString& title) {
    for (QAction* action : bar->actions())
        if (action->menu() && action->text() == title)
            return action->menu();
    return nullptr;
}

} // namespace pictomill
