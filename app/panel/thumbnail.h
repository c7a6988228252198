// SPDX-License-Identifier: Apache-2.0
#pragma once
// TThumbnail: one effect in the gallery, a 120 x 120 rounded picture of its output that the user
// clicks to choose the effect.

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
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QImage picture_;
    bool hovered_ = false;
};

} // namespace pictomill
