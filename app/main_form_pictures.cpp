// TMainForm's picture area: the two viewers kept at one zoom and scroll position, panning,
// wheel zoom, before/after, the crop tool, the pop-up menu, and opening, saving and dropping
// picture files.

#include <QApplication>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

#include "busy_indicator.h"
#include "crop_area.h"
#include "float_slider.h"
#include "gallery_page.h"
#include "header_bar.h"
#include "header_button.h"
#include "image_viewer.h"
#include "main_form.h"
#include "raster/geometry.h"
#include "raster/numeric.h"
#include "raster/picture_file.h"
#include "raster/rect.h"

namespace pictomill {

namespace {

constexpr double WheelStep = 0.04; // zoom change for one notch (120 units) of a standard wheel
constexpr int CollapsedPanel = 20;

bool LeftButtonOnly(const QMouseEvent* event) {
    return event->buttons() == Qt::LeftButton && event->modifiers() == Qt::NoModifier;
}

} // namespace

// --- Zoom and keeping the viewers together --------------------------------------------------

void TMainForm::TrackBar1Tracking(double value) {
    destImage_->SetBitmapScale(value);
    header_->UpdatePCLabel(value);
}

void TMainForm::TrackBar1Change() {
    const double value = header_->TrackBar1()->Value();
    destImage_->SetBitmapScale(value);
    sourceImage_->SetBitmapScale(value);
    header_->UpdatePCLabel(value);
    header_->HeaderToolBarMouseEnter();
}

void TMainForm::ZoomButton2Click() {
    header_->TrackBar1()->SetValue(1);
    TrackBar1Change(); // back to 100% even when the slider already stood there
    header_->HeaderToolBarMouseEnter();
}

void TMainForm::DestImagePaint() {
    sourceImage_->SetBitmapScale(destImage_->BitmapScale());
    sourceImage_->SetViewportPosition(destImage_->ViewportPosition());
    // Through the slider's rounding a scale set by other means (best fit) becomes the nearest
    // hundredth within [0.1, 10], and both viewers and the label follow.
    header_->TrackBar1()->SetValue(destImage_->BitmapScale());
}

void TMainForm::SourceImagePaint() {
    destImage_->SetBitmapScale(sourceImage_->BitmapScale());
}

// --- The picture area's mouse ---------------------------------------------------------------

bool TMainForm::PictureAreaEvent(QEvent* event) {
    if (!busyIndicator_ || !header_)
        return false; // still being built
    switch (event->type()) {
    case QEvent::Resize:
        for (QWidget* viewer :
             {static_cast<QWidget*>(sourceImage_), static_cast<QWidget*>(destImage_)})
            viewer->setGeometry(pictureArea_->rect());
        busyIndicator_->move((pictureArea_->width() - busyIndicator_->width()) / 2,
                             (pictureArea_->height() - busyIndicator_->height()) / 2);
        return false;
    case QEvent::Enter:
        header_->HeaderToolBarMouseEnter();
        return false;
    case QEvent::MouseButtonPress:
        SourceImageContainerMouseDown(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        SourceImageContainerMouseMove(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        SourceImageContainerMouseUp(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::Wheel:
        if (!Cropping)
            SourceImageContainerMouseWheel(static_cast<QWheelEvent*>(event));
        return true;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        const QList<QUrl> urls = drag->mimeData()->urls();
        if (!urls.isEmpty() && urls.first().isLocalFile() &&
            AcceptsDroppedName(urls.first().toLocalFile())) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QList<QUrl> urls = drop->mimeData()->urls();
        if (urls.isEmpty() || !urls.first().isLocalFile() ||
            !AcceptsDroppedName(urls.first().toLocalFile()))
            return true;
        drop->acceptProposedAction();
        // A drop is an Escape to a run in progress when the window has the focus.
        if (QApplication::activeWindow() == this)
            filters_->Cancel = true;
        OpenNewPicture(urls.first().toLocalFile());
        return true;
    }
    default:
        return false;
    }
}

bool TMainForm::InsideDestImage(QPointF at) const {
    const QRectF area(destImage_->pos(), QSizeF(destImage_->size()));
    return at.x() > area.left() && at.x() < area.right() && at.y() > area.top() &&
           at.y() < area.bottom();
}

void TMainForm::SourceImageContainerMouseDown(QMouseEvent* event) {
    if (Cropping)
        return;
    if (event->button() == Qt::RightButton) {
        OpenPopupMenu(event->position(), pictureArea_);
        return;
    }
    CanDrag = false;
    if (InsideDestImage(event->position())) {
        CanDrag = true;
        pictureArea_->setCursor(Qt::SizeAllCursor);
        if (LeftButtonOnly(event))
            OldPoint = event->position();
    }
}

void TMainForm::SourceImageContainerMouseMove(QMouseEvent* event) {
    if (Cropping || Busy)
        return;
    pictureArea_->setCursor(InsideDestImage(event->position()) ? Qt::SizeAllCursor
                                                               : Qt::ArrowCursor);
    if (LeftButtonOnly(event) && CanDrag) {
        const QPointF d = event->position() - OldPoint;
        destImage_->ScrollBy(d.x(), d.y()); // the picture follows the pointer
        OldPoint = event->position();
    }
}

void TMainForm::SourceImageContainerMouseUp(QMouseEvent*) {
    if (!Busy)
        pictureArea_->setCursor(Qt::ArrowCursor);
    CanDrag = false;
}

void TMainForm::SourceImageContainerMouseWheel(QWheelEvent* event) {
    TFloatSlider* slider = header_->TrackBar1();
    slider->SetValue(slider->Value() + event->angleDelta().y() / 120.0 * WheelStep);
}

void TMainForm::OpenPopupMenu(QPointF at, QWidget* source) {
    const QPoint global = source->mapToGlobal(at.toPoint()) + QPoint(10, 10);
    popupMenu_->popup(global);
}

// --- Before and after -----------------------------------------------------------------------

void TMainForm::BeforeAfterButtonMouseDown() {
    sourceImage_->show();
    sourceImage_->repaint();
    destImage_->hide();
}

void TMainForm::BeforeAfterButtonMouseUp() {
    sourceImage_->hide();
    destImage_->show();
}

// --- The crop tool --------------------------------------------------------------------------

void TMainForm::CropButtonClick() {
    if (!Cropping) {
        Cropping = true;
        destImage_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        destImage_->setCursor(Qt::CrossCursor);
        header_->SetCropping(true);
        TrackBar1Change();
        return;
    }
    Cropping = false;
    destImage_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    destImage_->setCursor(Qt::ArrowCursor);
    header_->SetCropping(false);
}

QPointF TMainForm::DestImagePicturePoint(QPointF at) const {
    const TBitmap& picture = destImage_->Bitmap();
    return ToPicturePixels(at, destImage_->BitmapScale(), destImage_->ViewportPosition(),
                           QSize(picture.Width(), picture.Height()), QSizeF(destImage_->size()));
}

bool TMainForm::DestImageEvent(QEvent* event) {
    if (!Cropping)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        DestImageMouseDown(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        DestImageMouseMove(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        DestImageMouseUp(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::Enter:
        header_->HeaderToolBarMouseEnter();
        return false;
    default:
        return false;
    }
}

void TMainForm::PlaceCropArea() {
    // The rectangle lives in content coordinates, so it scrolls with the picture.
    const QPointF viewport = destImage_->ViewportPosition();
    cropArea_->setGeometry(
        QRectF(cropAreaContent_.topLeft() - viewport, cropAreaContent_.size()).toRect());
}

void TMainForm::DestImageMouseDown(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        OpenPopupMenu(event->position(), destImage_);
        return;
    }
    pictureArea_->setCursor(Qt::SizeAllCursor);
    CropStart = DestImagePicturePoint(event->position());
    const QPointF content = event->position() + destImage_->ViewportPosition();
    OldPoint = content;
    cropAreaContent_ = QRectF(content, QSizeF(1, 1));
    PlaceCropArea();
    cropArea_->show();
}

void TMainForm::DestImageMouseMove(QMouseEvent* event) {
    if (!LeftButtonOnly(event) || !cropArea_->isVisible())
        return;
    const QPointF c = event->position() + destImage_->ViewportPosition();
    // Dragging right or down keeps the anchor corner; left or up moves the rectangle's origin.
    if (OldPoint.x() > c.x())
        cropAreaContent_.moveLeft(std::max(c.x(), 0.0));
    if (OldPoint.y() > c.y())
        cropAreaContent_.moveTop(std::max(c.y(), 0.0));
    cropAreaContent_.setWidth(std::abs(RoundHalfEven(c.x()) - Floor(OldPoint.x())));
    cropAreaContent_.setHeight(std::abs(RoundHalfEven(c.y()) - Floor(OldPoint.y())));
    PlaceCropArea();
}

void TMainForm::DestImageMouseUp(QMouseEvent* event) {
    Cropping = false;
    header_->SetCropping(false);
    cropAreaContent_ = QRectF(cropAreaContent_.topLeft(), QSizeF(1, 1));
    cropArea_->hide();
    destImage_->setCursor(Qt::ArrowCursor);
    CropEnd = DestImagePicturePoint(event->position());
    if (CropStart.x() > CropEnd.x()) {
        const double x = CropStart.x();
        CropStart.setX(CropEnd.x());
        CropEnd.setX(x);
    }
    if (CropStart.y() > CropEnd.y()) {
        const double y = CropStart.y();
        CropStart.setY(CropEnd.y());
        CropEnd.setY(y);
    }
    // Corners in pixels of the result picture serve both pictures; an empty rectangle leaves
    // them as they are, and the tool ends either way. No history entry: cropping is a view edit.
    const QRectF rect =
        RectF(float(CropStart.x()), float(CropStart.y()), float(CropEnd.x()), float(CropEnd.y()));
    CropBitmap(destImage_->Bitmap(), rect);
    CropBitmap(sourceImage_->Bitmap(), rect);
    destImage_->RealignContent();
    sourceImage_->RealignContent();
    destImage_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    pictureArea_->setCursor(Qt::ArrowCursor);
}

// --- Picture files --------------------------------------------------------------------------

bool TMainForm::AcceptsDroppedName(const QString& name) {
    const QString n = name.toLower();
    return n.endsWith(QLatin1String("jpg")) || n.endsWith(QLatin1String("png")) ||
           n.endsWith(QLatin1String("bmp")) || n.endsWith(QLatin1String("tif")) ||
           n.endsWith(QLatin1String("jpeg"));
}

void TMainForm::OpenNewPicture(QString F) {
    if (F.isEmpty())
        F = AskOpenFileName(); // a cancelled dialog leaves F empty and the rest still runs
    Busy = true;
    if (!F.isEmpty()) {
        try {
            sourceImage_->Bitmap() = LoadPicture(F);
        } catch (const RasterError& error) {
            Busy = false;
            ReportError(tr("The picture could not be opened.\n%1")
                            .arg(QString::fromStdString(error.what())));
            return;
        }
    }
    destImage_->Bitmap().Assign(sourceImage_->Bitmap());
    sourceImage_->SetBitmapScale(1);
    destImage_->SetBitmapScale(1);
    sourceImage_->show();
    destImage_->show();
    pictureArea_->setCursor(Qt::ArrowCursor);
    pictureArea_->repaint();
    Busy = false;

    header_->TrackBar1()->SetValue(0.9);
    header_->TrackBar1()->SetValue(1);
    sourceImage_->BestFit();
    destImage_->BestFit();
    destImage_->RealignContent();

    previewBitmap_.Assign(repository_.TransparentImage());
    InnerShadowMouseDown();
    EnableUpdatePreviewTimer();
    sourceImage_->hide();
    if (gallery_->width() < CollapsedPanel)
        OpenSidePanel();
    AppendHistory(sourceImage_->Bitmap(), destImage_->Bitmap()); // UndoIndex stays where it is
}

void TMainForm::SavePicture() {
    const QString file = AskSaveFileName();
    if (file.isEmpty())
        return;
    try {
        pictomill::SavePicture(destImage_->Bitmap(), file);
    } catch (const RasterError& error) {
        ReportError(
            tr("The picture could not be saved.\n%1").arg(QString::fromStdString(error.what())));
    }
}

} // namespace pictomill
