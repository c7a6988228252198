// SPDX-License-Identifier: Apache-2.0
#include "app/startup/app_style.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace pictomill {

// Needs the application object to exist. The order counts: the style comes first because changing
// it can reset the palette, and the palette is set before the style sheet, which then overrides it
// for the widgets it names.
void ApplyAppStyle(QApplication& app) {
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // setColor without a colour group writes the active, inactive and disabled groups alike, so
    // this palette alone does not dim disabled text; the sheet below does that for the menus.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x26, 0x26, 0x26));
    dark.setColor(QPalette::WindowText, QColor(0xE8, 0xE8, 0xE8));
    dark.setColor(QPalette::Base, QColor(0x1C, 0x1C, 0x1C));
    dark.setColor(QPalette::AlternateBase, QColor(0x2C, 0x2C, 0x2C));
    dark.setColor(QPalette::Text, QColor(0xE8, 0xE8, 0xE8));
    dark.setColor(QPalette::Button, QColor(0x34, 0x34, 0x34));
    dark.setColor(QPalette::ButtonText, QColor(0xF0, 0xF0, 0xF0));
    // The same blue as #3d8ee8 in the sheet, used there for the selected menu entry, the hovered
    // Draw button and the progress bar; change them together.
    dark.setColor(QPalette::Highlight, QColor(0x3D, 0x8E, 0xE8));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::ToolTipBase, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::ToolTipText, Qt::white);
    dark.setColor(QPalette::Mid, QColor(0x50, 0x50, 0x50));
    app.setPalette(dark);
    // Names after # are object names, so renaming a widget silently drops its rules. Rules of
    // equal weight are settled by order: the plain Draw and Back rules weigh the same as the one
    // for #ParametersTab QPushButton and win by standing later. Draw needs its own :hover colour
    // because the general :hover rule outweighs its plain background. The transparent 2px borders
    // hold room for the focus ring, which then changes colour without moving the text. Alpha runs
    // to 255: 217 is about 85 per cent and 90 about 35.
    app.setStyleSheet(QStringLiteral(R"(
        QMenuBar { background: #1a1a1a; color: #e8e8e8; }
        QMenuBar::item { padding: 11px 12px; background: transparent; color: rgba(232, 232, 232, 217); }
        QMenuBar::item:selected { background: #3a3a3a; color: #ffffff; }
        QMenuBar::item:disabled { color: rgba(232, 232, 232, 90); }
        QMenu { background: #2a2a2a; color: #e8e8e8; border: 1px solid #3c3c3c; padding: 4px 0; }
        QMenu::item { padding: 6px 28px 6px 22px; }
        QMenu::item:selected { background: #3d8ee8; color: #ffffff; }
        QMenu::item:disabled { color: #7a7a7a; }
        QMenu::separator { height: 1px; background: #3c3c3c; margin: 4px 8px; }
        #HeaderToolBar { background: #202020; border-bottom: 1px solid #0a0a0a; }
        #TabControl1, #MainTab, #ParametersTab, #GalleryContent { background: #262626; }
        #RectangleEffectsHeader { background: #323232; color: #f0f0f0; font-size: 15px; font-weight: 600; }
        #SectionBar { background: #121212; color: #d8d8d8; font-size: 16px; }
        #EffectNameLabel { color: #ffffff; font-size: 16px; font-weight: 600; }
        #ParametersTab QPushButton { background: #3a3a3a; color: #f0f0f0; border: 2px solid transparent;
            border-radius: 6px; padding: 2px 8px; }
        #ParametersTab QPushButton:hover { background: #4a4a4a; }
        #ParametersTab QPushButton:focus { border-color: #cfe4ff; }
        QPushButton#DrawButton, QPushButton#Back_Button { font-size: 17px; border-radius: 12px; background: #3a3a3a; color: white;
            border: 2px solid transparent; }
        QPushButton#DrawButton:focus, QPushButton#Back_Button:focus { border-color: #cfe4ff; }
        QPushButton#DrawButton { background: #2f6fc0; }
        QPushButton#DrawButton:hover { background: #3d8ee8; }
        QPushButton#Back_Button:hover { background: #4a4a4a; }
        #PresentedScrollBox1 QScrollBar:vertical, #PresentedScrollBox2 QScrollBar:vertical {
            background: #262626; width: 10px; margin: 0; }
        #PresentedScrollBox1 QScrollBar::handle:vertical, #PresentedScrollBox2 QScrollBar::handle:vertical {
            background: #5c5c5c; min-height: 40px; border-radius: 4px; margin: 2px; }
        #PresentedScrollBox1 QScrollBar::handle:vertical:hover, #PresentedScrollBox2 QScrollBar::handle:vertical:hover {
            background: #7a7a7a; }
        #PresentedScrollBox1 QScrollBar::add-line, #PresentedScrollBox1 QScrollBar::sub-line,
        #PresentedScrollBox2 QScrollBar::add-line, #PresentedScrollBox2 QScrollBar::sub-line {
            height: 0; }
        #PresentedScrollBox1 QScrollBar::add-page, #PresentedScrollBox1 QScrollBar::sub-page,
        #PresentedScrollBox2 QScrollBar::add-page, #PresentedScrollBox2 QScrollBar::sub-page {
            background: none; }
        QStatusBar { background: #1a1a1a; color: #e0e0e0; }
        QProgressBar { background: #333; border: none; border-radius: 5px; }
        QProgressBar::chunk { background: #3d8ee8; border-radius: 5px; }
    )"));
}

} // namespace pictomill
