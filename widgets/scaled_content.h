// SPDX-License-Identifier: Apache-2.0
#pragma once
// TScaledContent: shows a content widget enlarged or shrunk by a factor while itself keeping its
// size. The content lays itself out in this widget's size divided by the factor, and is drawn,
// and takes the mouse, the wheel and the keyboard, at the factor: at 2 every control of the
// content shows twice as large and half as much of the content fits.
//
// At a factor of exactly 1 the content is an ordinary child filling the widget, so the usual
// case costs nothing. At any other factor it lives in a graphics proxy inside a frameless view
// whose transform is the scale: Qt then routes input to the right control and maps positions to
// and from the screen through the scale, shows pop-ups and menus that belong to the content
// inside the view at the same scale, and shows tooltips and cursors as usual. Pop-up menus whose
// parent lies outside the content stay ordinary windows at their normal size.

#include <QWidget>

class QGraphicsProxyWidget;
class QGraphicsScene;
class QGraphicsView;

namespace pictomill {

class TScaledContent : public QWidget {
    Q_OBJECT

public:
    // Takes ownership of content.
    explicit TScaledContent(QWidget* content, QWidget* parent = nullptr);
    ~TScaledContent() override;

    QWidget* Content() const { return content_; }

    double Scale() const { return scale_; }
    // A factor of 0 or less is ignored. The content is laid out again at once.
    void SetScale(double factor);

    // The view that draws the content while the factor is not 1; null before it is first needed.
    QGraphicsView* View() const { return view_; }

    // What the content asks for, at the scale it is drawn. The least size never grows with the
    // factor: enlarging the content must not enlarge the window, it shows less of the content.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool Scaled() const;
    void Embed();
    void Unembed();
    void LayOutContent();

    QWidget* content_;
    double scale_ = 1.0;
    QGraphicsScene* scene_ = nullptr;
    QGraphicsView* view_ = nullptr;
    QGraphicsProxyWidget* proxy_ = nullptr;
};

} // namespace pictomill
