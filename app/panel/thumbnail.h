// SPDX-License-Identifier: Apache-2.0
#pragma once
// TThumbnail: one effect in the gallery, a 120 x 120 rounded picture of its output that the user
// clicks to choose the effect.
//
// It also takes the keyboard focus (Tab, or a click): Enter, Return or Space then choose the
// effect as a click does. While the keys have brought the focus to it, it wears a ring of the
// accent colour, distinct from the white ring of the pointer's hover, and both show when both
// hold; a focus that came by a click, or by the window opening, shows none, as the mouse needs
// none. Moving between thumbnails with the arrow keys is the gallery's, which knows where the
// others stand.

#include <QImage>
#include <QWidget>

namespace pictomill {

class TThumbnail : public QWidget {
    Q_OBJECT

public:
    TThumbnail(const QImage& picture, const QString& hint, QWidget* parent = nullptr);

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QImage picture_;
    bool hovered_ = false;
    // The focus came otherwise than by the mouse or the window's activation.
    bool focusRing_ = false;
};

} // namespace pictomill
