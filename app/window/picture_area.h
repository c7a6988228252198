// SPDX-License-Identifier: Apache-2.0
#pragma once
// TPictureArea: where the pictures show. The source and result viewers lie on top of each other
// at one zoom and scroll position, the result usually on show. The area pans them with the left
// button, zooms them with the wheel, shows the source while before/after is held, runs the crop
// tool over the result viewer and opens picture files, also dropped ones.
//
// The pictures belong to the document: the viewers show its source and result, and opening,
// cropping and turning change them there. The zoom slider belongs to the header bar, reached
// through TZoomControl. The pop-up menu and what a drop means to a run in progress belong to the
// window: the area only signals them.

#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <chrono>
#include <functional>

#include "raster/bitmap.h"
#include "raster/quarter_turn.h"

class QMouseEvent;
class QWheelEvent;

namespace pictomill {

class TBusyIndicator;
class TCropArea;
class TImageViewer;
class TPictureDocument;
class TZoomControl;

class TPictureArea : public QWidget {
    Q_OBJECT

public:
    // The document must outlive the area.
    TPictureArea(TPictureDocument& document, TZoomControl& zoom, QWidget* parent = nullptr);

    TImageViewer* SourceImage() const { return sourceImage_; }
    TImageViewer* DestImage() const { return destImage_; }
    TCropArea* CropArea() const { return cropArea_; }

    // A picture is being opened: pointer moves are ignored meanwhile.
    bool Busy = false;
    // The crop tool is on.
    bool Cropping = false;
    // A left press inside the result viewer started a pan.
    bool CanDrag = false;
    // Last pointer position of a pan, or the anchor corner of the crop rectangle.
    QPointF OldPoint{0, 0};
    // The crop's corners in pixels of the result picture.
    QPointF CropStart, CropEnd;
    // Whether a full run is drawing from the source: a crop or a turn then would leave its
    // result, still at the old size and way up, beside a source of the new one, so the area
    // refuses them (EditRefused). Unset means never.
    std::function<bool()> FullRunActive;

    // The document's pictures changed (another history pair): shown at the zoom and position
    // there are.
    void ShowPictures();
    // The document opens `file` (TPictureDocument::Open), and both pictures are fitted to the
    // area. An empty name keeps the source and still starts the result afresh from it. Throws
    // RasterError when the file cannot be read; the pictures then stay as they were.
    //
    // The file is read and decoded on a thread of its own while this waits in an event loop of
    // its own: the window goes on painting and answering meanwhile, whether the picture is large
    // or the name is a pipe or a device that keeps it waiting. A pipe or a device that gives no
    // data for DataWait is refused. Opening() is true meanwhile; a caller must not open another
    // picture then.
    void OpenPicture(const QString& file);
    bool Opening() const { return opening_; }
    std::chrono::milliseconds DataWait{10000};
    // The document has a new source and result from elsewhere (the clipboard, the drawing
    // itself): both are fitted to the area as after opening.
    void ShowOpenedPicture();
    // Turns both pictures a quarter turn and fits them to the area afresh. Like a crop, a view
    // edit: no history entry, and refused while a full run draws (false). Throws RasterError
    // when memory runs out; the pictures then stay.
    bool TurnPictures(TQuarterTurn turn);
    // Fits the result to the area and the source to the same scale (the viewers know their size
    // only once the window shows).
    void FitToView();

    void SetBusy(bool busy);
    void SetSourceImageVisible(bool visible);
    void SetDestImageVisible(bool visible);

    // A dropped file opens when its name, lower-cased, ends in jpg, png, bmp, tif or jpeg.
    static bool AcceptsDroppedName(const QString& name);

    // Handlers, named after the control and event they answer.
    void TrackBar1Tracking(double value);
    void TrackBar1Change();
    void ZoomButton2Click();
    void DestImagePaint();
    void SourceImagePaint();
    void BeforeAfterButtonMouseDown();
    void BeforeAfterButtonMouseUp();
    void CropButtonClick();
    // Before/after from the menu or the keyboard: the source when the result is on show, the
    // result again otherwise, as pressing and releasing the button do.
    void ToggleBeforeAfter();
    bool SourceImageShown() const;

signals:
    // A right press: the pop-up menu should open at this global position.
    void PopupMenuWanted(QPoint global);
    // A picture file was dropped on the area (the first of the dropped files).
    void PictureDropped(const QString& file);
    // An edit was refused; the note says why, for the status bar.
    void EditRefused(const QString& note);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SourceImageContainerMouseDown(QMouseEvent* event);
    void SourceImageContainerMouseMove(QMouseEvent* event);
    void SourceImageContainerMouseUp(QMouseEvent* event);
    void SourceImageContainerMouseWheel(QWheelEvent* event);
    bool DestImageEvent(QEvent* event);
    void DestImageMouseDown(QMouseEvent* event);
    void DestImageMouseMove(QMouseEvent* event);
    void DestImageMouseUp(QMouseEvent* event);
    void CropBothPictures();
    // Says so and returns true while a full run forbids cropping.
    // Whether a full run is drawing; if so the user is told `note`, why the edit must wait.
    bool RefuseDuringRun(const QString& note);
    bool RefuseCropDuringRun();
    void EndCropTool();
    void OpenPopupMenu(QPointF at, QWidget* source);
    QPointF DestImagePicturePoint(QPointF at) const;
    void PlaceCropArea();
    bool InsideDestImage(QPointF at) const;
    // The first dropped file when it is one the area opens, else an empty name.
    static QString DroppedPicture(const QDropEvent* event);

    TPictureDocument& document_;
    TZoomControl& zoom_;
    TImageViewer* sourceImage_;
    TImageViewer* destImage_;
    TCropArea* cropArea_;
    TBusyIndicator* busyIndicator_;
    QRectF cropAreaContent_; // the crop rectangle in the result viewer's content coordinates
    bool opening_ = false;
};

} // namespace pictomill
