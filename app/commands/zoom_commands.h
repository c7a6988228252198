// SPDX-License-Identifier: Apache-2.0
#pragma once
// TZoomCommands: the View menu's zoom keys, as other picture programs have them. "Fit to
// window" (Ctrl+0) fits the picture as opening does, "Actual size" (Ctrl+1) is the zoom button's
// 100 %, and "Zoom in" (Ctrl++) and "Zoom out" (Ctrl+-) move the zoom slider a step, which then
// zooms both viewers as a move of the slider always does.

#include <QObject>

class QAction;

namespace pictomill {

class TDocument;

class TZoomCommands : public QObject {
    Q_OBJECT

public:
    explicit TZoomCommands(TDocument& document);

    // Each step multiplies or divides the zoom by this, so that it feels the same at 20 % and at
    // 400 %; the slider then rounds it to its hundredths.
    static constexpr double StepFactor = 1.25;

    QList<QAction*> Actions() const { return actions_; }

    void FitToWindow();
    void ActualSize();
    void ZoomIn();
    void ZoomOut();

private:
    QAction* AddAction(const QString& text, const char* name, QList<QKeySequence> keys,
                       void (TZoomCommands::*handler)());

    TDocument& document_;
    QList<QAction*> actions_;
};

} // namespace pictomill
