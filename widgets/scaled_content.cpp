// SPDX-License-Identifier: Apache-2.0
#include "widgets/scaled_content.h"

#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace pictomill {

TScaledContent::TScaledContent(QWidget* content, QWidget* parent)
    : QWidget(parent)
    , content_(content) {
    content_->setParent(this);
    content_->setGeometry(rect());
    setFocusProxy(content_);
}

TScaledContent::~TScaledContent() = default;

bool TScaledContent::Scaled() const {
    return proxy_ && proxy_->widget() == content_;
}

void TScaledContent::SetScale(double factor) {
    if (!(factor > 0) || factor == scale_)
        return;
    scale_ = factor;
    if (scale_ == 1.0 && Scaled())
        Unembed();
    else if (scale_ != 1.0 && !Scaled())
        Embed();
    LayOutContent();
    updateGeometry();
}

void TScaledContent::Embed() {
    if (!view_) {
        scene_ = new QGraphicsScene(this);
        view_ = new QGraphicsView(scene_, this);
        view_->setObjectName("ScaledContentView");
        view_->setFrameShape(QFrame::NoFrame);
        view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view_->setTransformationAnchor(QGraphicsView::NoAnchor);
        view_->setResizeAnchor(QGraphicsView::NoAnchor);
        view_->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                              QPainter::SmoothPixmapTransform);
        // The content paints every pixel it covers; the view repaints only what changed.
        view_->setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
        view_->setOptimizationFlags(QGraphicsView::DontSavePainterState);
        view_->setBackgroundBrush(palette().window());
        view_->setFocusPolicy(Qt::StrongFocus);
        // Qt finds where a content control lies on the screen (mapToGlobal, mapFromGlobal) by
        // walking up from it through the proxy and the view to the first native window. Walking
        // on through the parents of the view, it scales their offsets along with the content,
        // and a pop-up menu placed under a control would open (factor - 1) times the view's
        // offset in the window away from it. A native viewport ends the walk at the view, with
        // nothing left to scale. Its parents stay as they are.
        view_->viewport()->setAttribute(Qt::WA_DontCreateNativeAncestors);
        view_->viewport()->setAttribute(Qt::WA_NativeWindow);
        proxy_ = new QGraphicsProxyWidget;
        // Drops go to whichever control of the content accepts them.
        proxy_->setAcceptDrops(true);
        scene_->addItem(proxy_);
    }
    // Whoever had the keyboard inside the content has it again afterwards.
    QPointer<QWidget> focus = QApplication::focusWidget();
    if (focus && !content_->isAncestorOf(focus) && focus != content_)
        focus = nullptr;

    // A proxy takes only a widget without a parent. Hidden content (a window not yet handed
    // over to) stays hidden.
    const bool shown = !content_->isHidden();
    content_->hide();
    content_->setParent(nullptr);
    proxy_->setWidget(content_);
    content_->setVisible(shown);
    setFocusProxy(view_);
    view_->setGeometry(rect());
    view_->show();
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

void TScaledContent::Unembed() {
    QPointer<QWidget> focus = QApplication::focusWidget();
    const bool hadFocus = view_->hasFocus();
    // Hidden first: the proxy lets go of a widget as a window of its own, which must never
    // flash onto the screen.
    const bool shown = !content_->isHidden();
    content_->hide();
    proxy_->setWidget(nullptr);
    content_->setParent(this);
    setFocusProxy(content_);
    content_->setGeometry(rect());
    content_->setVisible(shown);
    view_->hide();
    if (hadFocus && focus && content_->isAncestorOf(focus))
        focus->setFocus(Qt::OtherFocusReason);
}

void TScaledContent::LayOutContent() {
    if (!Scaled()) {
        content_->setGeometry(rect());
        return;
    }
    view_->setGeometry(rect());
    // The content covers the whole view: its size is this widget's divided by the factor,
    // rounded up to whole units (the last fraction of a unit is cut off at the edge).
    const QSize inner(int(std::ceil(width() / scale_ - 1e-9)),
                      int(std::ceil(height() / scale_ - 1e-9)));
    content_->resize(inner);
    const QSizeF laid = content_->size();
    proxy_->setGeometry(QRectF(QPointF(0, 0), laid));
    scene_->setSceneRect(QRectF(QPointF(0, 0), laid));
    view_->setTransform(QTransform::fromScale(scale_, scale_));
    view_->setSceneRect(QRectF(QPointF(0, 0), QSizeF(width() / scale_, height() / scale_)));
}

void TScaledContent::resizeEvent(QResizeEvent*) {
    LayOutContent();
}

QSize TScaledContent::sizeHint() const {
    const QSize hint = content_->sizeHint();
    return hint.isValid() ? (QSizeF(hint) * scale_).toSize() : hint;
}

QSize TScaledContent::minimumSizeHint() const {
    const QSize hint = content_->minimumSizeHint();
    return hint.isValid() ? (QSizeF(hint) * std::min(scale_, 1.0)).toSize() : hint;
}

} // namespace pictomill
