// SPDX-License-Identifier: Apache-2.0
#pragma once
// TFrameGrips: the resizing edges of a frameless top-level window. Eight thin invisible strips
// along its sides and corners, above the window's content, show the matching resize cursor and
// hand a press to the window manager's own resize, which then follows the pointer and honours
// the window's minimum size. While the window is maximised or full screen they are gone.

#include <QObject>
#include <array>

class QWidget;

namespace pictomill {

class TFrameGrip;

class TFrameGrips : public QObject {
    Q_OBJECT

public:
    explicit TFrameGrips(QWidget& window);

    // How far into the window an edge can be taken; corners reach further along the sides.
    static constexpr int Edge = 5;
    static constexpr int Corner = 14;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();

    QWidget& window_;
    std::array<TFrameGrip*, 8> grips_{};
};

} // namespace pictomill
