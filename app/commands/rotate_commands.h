// SPDX-License-Identifier: Apache-2.0
#pragma once
// TRotateCommands: "Rotate right" (Ctrl+]) and "Rotate left" (Ctrl+[).
//
// Both pictures turn by a quarter turn, pixel for pixel, so turning back gives the very same
// pictures. Like cropping and resizing this is an edit of the view, not a history step; the
// viewers are fitted afresh and the preview square shows the turned source.

#include <QObject>

#include "raster/quarter_turn.h"

class QAction;

namespace pictomill {

class TDocument;

class TRotateCommands : public QObject {
    Q_OBJECT

public:
    explicit TRotateCommands(TDocument& document);

    QAction* RightAction() const { return right_; }
    QAction* LeftAction() const { return left_; }

    void Rotate(TQuarterTurn turn);

private:
    TDocument& document_;
    QAction* right_;
    QAction* left_;
};

} // namespace pictomill
