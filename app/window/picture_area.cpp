// SPDX-License-Identifier: Apache-2.0
#include "app/window/picture_area.h"

#include <QDragEnterEvent>
#include <QEventLoop>
#include <QMimeData>
#include <QMouseEvent>
#include <QThread>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "app/window/crop_area.h"
#include "app/window/image_viewer.h"
#include "app/window/picture_dialogs.h"
#include "app/window/zoom_control.h"
#include "raster/bounded_read.h"
#include "raster/geometry.h"
#include "raster/numeric.h"
#include "raster/picture_file.h"
#include "raster/rect.h"
#include "session/picture_document.h"
#include "widgets/busy_indicator.h"

namespace pictomill {

namespace {

constexpr double WheelStep = 0.04; // zoom change for one notch (120 units) of a standard wheel
const QPoint PopupOffset(10, 10);  // the menu opens a little below and right of the pointer

bool LeftButtonOnly(const QMouseEvent* event) {
    return event->buttons() == Qt::LeftButton && event->modifiers() == Qt::NoModifier;
}

// What TPictureDocument::Read gives for `file`, read on a thread of its own while an event loop
// here keeps the window answering; a pipe or a device is waited on at most `dataWait` for each
// piece of its data. Raises what the reading raised.
TLoadedPicture ReadAnswering(const QString& file, std::chrono::milliseconds dataWait) {
    TLoadedPicture loaded;
    std::exception_ptr failure;
    QEventLoop loop;
    std::unique_ptr<QThread> reader(QThread::create([&] {
        try {
            const TDataWaitBound bound(dataWait);
            loaded = TPictureDocument::Read(file);
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QObject::connect(reader.get(), &QThread::finished, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    reader->start();
    loop.exec();
    // The application may end every event loop (it quits) before the thread has: the reading
    // is bounded, so it is waited for.
    reader->wait();
    if (failure)
        std::rethrow_exception(failure);
    return loaded;
}

} // namespace

TPictureArea::TPictureArea(TPictureDocument& document, TZoomControl& zoom, QWidget* parent)
    : QWidget(parent)
    , document_(document)
    , zoom_(zoom) {
    setObjectName("SourceImageContainer");
    setMouseTracking(true);
    setAcceptDrops(true);
    // Both viewers cover exactly the same area, whether shown or not, so the area sizes them
    // itself (a layout would leave a hidden one at its old size). Created in this order, the
    // result lies over the source and the busy indicator over both.
    sourceImage_ = new TImageViewer(document_.SourcePicture(), this);
    sourceImage_->setObjectName("SourceImage");
    destImage_ = new TImageViewer(document_.ResultPicture(), this);
    destImage_->setObjectName("DestImage");
    for (TImageViewer* viewer : {sourceImage_, destImage_})
        viewer->setAttribute(Qt::WA_TransparentForMouseEvents); // the area takes the mouse
    // The crop tool makes the result viewer take the mouse; the area watches it meanwhile.
    destImage_->installEventFilter(this);
    destImage_->setMouseTracking(true);
    sourceImage_->hide();
    cropArea_ = new TCropArea(destImage_);
    cropArea_->setObjectName("CropArea");
    busyIndicator_ = new TBusyIndicator(this);

    connect(destImage_, &TImageViewer::Painted, this, &TPictureArea::DestImagePaint);
    connect(sourceImage_, &TImageViewer::Painted, this, &TPictureArea::SourceImagePaint);
    connect(destImage_, &TImageViewer::ViewportPositionChanged, this,
            [this] { zoom_.UpdatePCLabel(zoom_.ZoomValue()); });
    connect(destImage_, &TImageViewer::ViewportPositionChanged, this, &TPictureArea::PlaceCropArea);
}

// --- The pictures ---------------------------------------------------------------------------

void TPictureArea::ShowPictures() {
    destImage_->RealignContent();
    sourceImage_->RealignContent();
}

void TPictureArea::OpenPicture(const QString& file) {
    if (file.isEmpty()) {
        document_.Open(file);
        ShowOpenedPicture();
        return;
    }
    Busy = true;
    opening_ = true;
    TLoadedPicture loaded;
    try {
        loaded = ReadAnswering(file, DataWait);
    } catch (...) {
        Busy = false;
        opening_ = false;
        throw;
    }
    opening_ = false;
    document_.Take(file, std::move(loaded));
    ShowOpenedPicture();
}

void TPictureArea::ShowOpenedPicture() {
    Busy = true;
    sourceImage_->SetBitmapScale(1);
    destImage_->SetBitmapScale(1);
    sourceImage_->show();
    destImage_->show();
    setCursor(Qt::ArrowCursor);
    repaint();
    Busy = false;

    // Through 0.9 to 1, so the slider's signals bring both viewers and the label to 100% even
    // when the slider already stood there; then the fit shrinks a large picture.
    zoom_.SetZoomValue(0.9);
    zoom_.SetZoomValue(1);
    sourceImage_->BestFit();
    destImage_->BestFit();
    destImage_->RealignContent();
    sourceImage_->hide();
}

bool TPictureArea::TurnPictures(TQuarterTurn turn) {
    if (RefuseDuringRun(tr("The picture cannot be turned while it is being drawn. Wait for the "
                           "drawing, or press Escape to stop it.")))
        return false;
    // Both turned before either is replaced, so a failure leaves the pair as it was.
    TBitmap result = QuarterTurned(destImage_->Bitmap(), turn);
    TBitmap source = QuarterTurned(sourceImage_->Bitmap(), turn);
    destImage_->Bitmap() = std::move(result);
    sourceImage_->Bitmap() = std::move(source);
    // The width and height have traded places: fitted afresh, as after opening.
    sourceImage_->SetBitmapScale(1);
    destImage_->SetBitmapScale(1);
    zoom_.SetZoomValue(0.9);
    zoom_.SetZoomValue(1);
    sourceImage_->BestFit();
    destImage_->BestFit();
    sourceImage_->RealignContent();
    destImage_->RealignContent();
    return true;
}

void TPictureArea::FitToView() {
    destImage_->BestFit();
    sourceImage_->SetBitmapScale(destImage_->BitmapScale());
}

void TPictureArea::SetBusy(bool busy) {
    busyIndicator_->SetBusy(busy);
}

void TPictureArea::SetSourceImageVisible(bool visible) {
    sourceImage_->RealignContent();
    sourceImage_->setVisible(visible);
}

void TPictureArea::SetDestImageVisible(bool visible) {
    destImage_->RealignContent();
    destImage_->setVisible(visible);
}

// --- Zoom and keeping the viewers together --------------------------------------------------

void TPictureArea::TrackBar1Tracking(double value) {
    // While the slider is dragged only the visible viewer follows; the release brings both.
    destImage_->SetBitmapScale(value);
    zoom_.UpdatePCLabel(value);
}

void TPictureArea::TrackBar1Change() {
    const double value = zoom_.ZoomValue();
    destImage_->SetBitmapScale(value);
    sourceImage_->SetBitmapScale(value);
    zoom_.UpdatePCLabel(value);
    zoom_.HeaderToolBarMouseEnter();
}

void TPictureArea::ZoomButton2Click() {
    zoom_.SetZoomValue(1);
    TrackBar1Change(); // back to 100% even when the slider already stood there
    zoom_.HeaderToolBarMouseEnter();
}

void TPictureArea::DestImagePaint() {
    sourceImage_->SetBitmapScale(destImage_->BitmapScale());
    sourceImage_->SetViewportPosition(destImage_->ViewportPosition());
    // Through the slider's rounding a scale set by other means (best fit) becomes the nearest
    // hundredth within [0.1, 10], and both viewers and the label follow.
    zoom_.SetZoomValue(destImage_->BitmapScale());
}

void TPictureArea::SourceImagePaint() {
    destImage_->SetBitmapScale(sourceImage_->BitmapScale());
}

// --- Pan, wheel zoom and the pop-up menu ----------------------------------------------------

void TPictureArea::resizeEvent(QResizeEvent*) {
    for (QWidget* viewer : {static_cast<QWidget*>(sourceImage_), static_cast<QWidget*>(destImage_)})
        viewer->setGeometry(rect());
    busyIndicator_->move((width() - busyIndicator_->width()) / 2,
                         (height() - busyIndicator_->height()) / 2);
}

void TPictureArea::enterEvent(QEnterEvent*) {
    zoom_.HeaderToolBarMouseEnter();
}

void TPictureArea::mousePressEvent(QMouseEvent* event) {
    SourceImageContainerMouseDown(event);
}
void TPictureArea::mouseMoveEvent(QMouseEvent* event) {
    SourceImageContainerMouseMove(event);
}
void TPictureArea::mouseReleaseEvent(QMouseEvent* event) {
    SourceImageContainerMouseUp(event);
}
void TPictureArea::wheelEvent(QWheelEvent* event) {
    if (!Cropping)
        SourceImageContainerMouseWheel(event);
}

bool TPictureArea::InsideDestImage(QPointF at) const {
    const QRectF area(destImage_->pos(), QSizeF(destImage_->size()));
    return at.x() > area.left() && at.x() < area.right() && at.y() > area.top() &&
           at.y() < area.bottom();
}

void TPictureArea::SourceImageContainerMouseDown(QMouseEvent* event) {
    if (Cropping)
        return;
    if (event->button() == Qt::RightButton) {
        OpenPopupMenu(event->position(), this);
        return;
    }
    CanDrag = false;
    if (InsideDestImage(event->position())) {
        CanDrag = true;
        setCursor(Qt::SizeAllCursor);
        if (LeftButtonOnly(event))
            OldPoint = event->position();
    }
}

void TPictureArea::SourceImageContainerMouseMove(QMouseEvent* event) {
    if (Cropping || Busy)
        return;
    setCursor(InsideDestImage(event->position()) ? Qt::SizeAllCursor : Qt::ArrowCursor);
    if (LeftButtonOnly(event) && CanDrag) {
        const QPointF d = event->position() - OldPoint;
        destImage_->ScrollBy(d.x(), d.y()); // the picture follows the pointer
        OldPoint = event->position();
    }
}

void TPictureArea::SourceImageContainerMouseUp(QMouseEvent*) {
    if (!Busy)
        setCursor(Qt::ArrowCursor);
    CanDrag = false;
}

void TPictureArea::SourceImageContainerMouseWheel(QWheelEvent* event) {
    zoom_.SetZoomValue(zoom_.ZoomValue() + event->angleDelta().y() / 120.0 * WheelStep);
}

void TPictureArea::OpenPopupMenu(QPointF at, QWidget* source) {
    emit PopupMenuWanted(source->mapToGlobal(at.toPoint()) + PopupOffset);
}

// --- Before and after -----------------------------------------------------------------------

void TPictureArea::BeforeAfterButtonMouseDown() {
    sourceImage_->show();
    sourceImage_->repaint(); // painted before the result leaves, so nothing flickers between
    destImage_->hide();
}

void TPictureArea::BeforeAfterButtonMouseUp() {
    sourceImage_->hide();
    destImage_->show();
}

void TPictureArea::ToggleBeforeAfter() {
    if (SourceImageShown())
        BeforeAfterButtonMouseUp();
    else
        BeforeAfterButtonMouseDown();
}

bool TPictureArea::SourceImageShown() const {
    return !sourceImage_->isHidden();
}

// --- The crop tool --------------------------------------------------------------------------

void TPictureArea::CropButtonClick() {
    if (Cropping) {
        EndCropTool();
        return;
    }
    if (RefuseCropDuringRun())
        return;
    Cropping = true;
    destImage_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    destImage_->setCursor(Qt::CrossCursor);
    zoom_.SetCropping(true);
    TrackBar1Change();
}

void TPictureArea::EndCropTool() {
    Cropping = false;
    destImage_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    destImage_->setCursor(Qt::ArrowCursor);
    zoom_.SetCropping(false);
}

QPointF TPictureArea::DestImagePicturePoint(QPointF at) const {
    const TBitmap& picture = destImage_->Bitmap();
    return ToPicturePixels(at, destImage_->BitmapScale(), destImage_->ViewportPosition(),
                           QSize(picture.Width(), picture.Height()), QSizeF(destImage_->size()));
}

bool TPictureArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == destImage_ && DestImageEvent(event))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool TPictureArea::DestImageEvent(QEvent* event) {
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
        zoom_.HeaderToolBarMouseEnter();
        return false;
    default:
        return false;
    }
}

void TPictureArea::PlaceCropArea() {
    // The rectangle lives in content coordinates, so it scrolls with the picture.
    const QPointF viewport = destImage_->ViewportPosition();
    cropArea_->setGeometry(
        QRectF(cropAreaContent_.topLeft() - viewport, cropAreaContent_.size()).toRect());
}

void TPictureArea::DestImageMouseDown(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        OpenPopupMenu(event->position(), destImage_);
        return;
    }
    setCursor(Qt::SizeAllCursor);
    CropStart = DestImagePicturePoint(event->position());
    const QPointF content = event->position() + destImage_->ViewportPosition();
    OldPoint = content;
    cropAreaContent_ = QRectF(content, QSizeF(1, 1));
    PlaceCropArea();
    cropArea_->show();
}

void TPictureArea::DestImageMouseMove(QMouseEvent* event) {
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

void TPictureArea::DestImageMouseUp(QMouseEvent* event) {
    // The tool ends with the release, whatever the rectangle holds.
    EndCropTool();
    cropAreaContent_ = QRectF(cropAreaContent_.topLeft(), QSizeF(1, 1));
    cropArea_->hide();
    const QPointF end = DestImagePicturePoint(event->position());
    CropEnd = QPointF(std::max(CropStart.x(), end.x()), std::max(CropStart.y(), end.y()));
    CropStart = QPointF(std::min(CropStart.x(), end.x()), std::min(CropStart.y(), end.y()));
    CropBothPictures();
    setCursor(Qt::ArrowCursor);
}

bool TPictureArea::RefuseDuringRun(const QString& note) {
    if (!FullRunActive || !FullRunActive())
        return false;
    emit EditRefused(note);
    return true;
}

bool TPictureArea::RefuseCropDuringRun() {
    return RefuseDuringRun(tr("The picture cannot be cropped while it is being drawn. Wait for "
                              "the drawing, or press Escape to stop it."));
}

void TPictureArea::CropBothPictures() {
    // The tool may have been on when the run started.
    if (RefuseCropDuringRun())
        return;
    // Corners in pixels of the result picture serve both pictures; an empty rectangle leaves
    // them as they are. No history entry: cropping is a view edit.
    const QRectF rect =
        RectF(float(CropStart.x()), float(CropStart.y()), float(CropEnd.x()), float(CropEnd.y()));
    CropBitmap(destImage_->Bitmap(), rect);
    CropBitmap(sourceImage_->Bitmap(), rect);
    destImage_->RealignContent();
    sourceImage_->RealignContent();
}

// --- Dropped files --------------------------------------------------------------------------

bool TPictureArea::AcceptsDroppedName(const QString& name) {
    // By the name's ending, as the open dialog's filter goes.
    const QString n = name.toLower();
    return std::any_of(PictureSuffixes().cbegin(), PictureSuffixes().cend(),
                       [&n](const QString& suffix) { return n.endsWith(suffix); });
}

QString TPictureArea::DroppedPicture(const QDropEvent* event) {
    // Only the first file counts; a drag whose first file is not a picture is refused whole.
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return {};
    const QString file = urls.first().toLocalFile();
    return AcceptsDroppedName(file) ? file : QString();
}

void TPictureArea::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void TPictureArea::dragMoveEvent(QDragMoveEvent* event) {
    if (DroppedPicture(event).isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TPictureArea::dropEvent(QDropEvent* event) {
    const QString file = DroppedPicture(event);
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    emit PictureDropped(file);
}

} // namespace pictomill
