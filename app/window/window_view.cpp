// SPDX-License-Identifier: Apache-2.0
#include "app/window/window_view.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <new>

#include "app/panel/parameters_page.h"
#include "app/window/header_bar.h"
#include "app/window/image_viewer.h"
#include "app/window/main_form.h"
#include "app/window/picture_area.h"
#include "app/window/status_note.h"
#include "effects/host/filters.h"
#include "session/picture_document.h"
#include "widgets/header_button.h"
#include "widgets/inner_shadow.h"

namespace pictomill {

namespace {

const QColor GlowWhite(0xFF, 0xFF, 0xFF);
const QColor GlowGrey(0x80, 0x80, 0x80);

} // namespace

// Only keeps the two references and calls nothing on them, as the form may still be under
// construction at this point. Both must outlive the view.
TWindowView::TWindowView(TMainForm& form, TPictureDocument& document)
    : form_(form)
    , document_(document) {}

// Until this runs, filters_ and the widget pointers are null, and the methods below use them
// without checking. Each pointer in the struct therefore has to be set, and the widgets must live
// as long as the view is used.
void TWindowView::Attach(TFilters& filters, const TViewWidgets& widgets) {
    filters_ = &filters;
    widgets_ = widgets;
}

// --- The pictures and the panel's settings ---------------------------------------------------

TBitmap& TWindowView::SourcePicture() {
    // This and the next two accessors hand out the document's own bitmaps, not copies: what the
    // effect host writes through them is at once what the document holds.
    return document_.SourcePicture();
}
TBitmap& TWindowView::ResultPicture() {
    return document_.ResultPicture();
}
TBitmap& TWindowView::PreviewBitmap() {
    return document_.PreviewBitmap();
}
QPointF TWindowView::PreviewAnchorPoint() const {
    // The panel's settings are read from its widgets at each call and not cached here, so a change
    // made between two calls shows in the second one.
    return widgets_.Parameters->PreviewAnchor;
}
TSliderValues TWindowView::SliderValues() const {
    return widgets_.Parameters->SliderValues();
}
bool TWindowView::StartFromBlankCanvas() const {
    return widgets_.Parameters->CheckBox1()->isChecked();
}
TBrushSet TWindowView::CheckedBrushSet() const {
    return widgets_.Parameters->CheckedBrushSet();
}
TZoomControl& TWindowView::Zoom() {
    return *widgets_.Header;
}
EffectId TWindowView::CurrentEffect() const {
    return filters_->CurrentEffect;
}

// --- What the host shows ---------------------------------------------------------------------

void TWindowView::SetPreviewSquareVisible(bool visible) {
    widgets_.Parameters->InnerShadow()->setVisible(visible);
}
void TWindowView::RepaintPreview() {
    widgets_.Parameters->InnerShadow()->update();
}

void TWindowView::SetProgressLabel(bool visible, const QString& text) {
    // The text is set before the label is shown, so that it does not appear with the text of an
    // earlier step.
    widgets_.ProgressLabel->setText(text);
    widgets_.ProgressLabel->setVisible(visible);
}

void TWindowView::SetProgressBar(bool visible, double value) {
    // The fraction is cut off, so 49.9 shows as 49. QProgressBar ignores a value outside its
    // minimum and maximum and keeps the one it had.
    widgets_.ProgressBar->setValue(int(value));
    widgets_.ProgressBar->setVisible(visible);
}

void TWindowView::SetBusy(bool busy) {
    runBusy_ = busy;
    // Two activities share one indicator. When a run ends while a picture is still being written,
    // runBusy_ turns false but SavingPicture() keeps the indicator on. RunBusy() reports the run
    // alone.
    widgets_.Viewers->SetBusy(runBusy_ || form_.SavingPicture());
}

void TWindowView::SetSourceImageVisible(bool visible) {
    widgets_.Viewers->SetSourceImageVisible(visible);
}

void TWindowView::SetDestImageVisible(bool visible) {
    widgets_.Viewers->SetDestImageVisible(visible);
}

void TWindowView::RepaintResult() {
    widgets_.Viewers->DestImage()->RealignContent();
}

void TWindowView::PushHistory(const TBitmap& source, const TBitmap& result) {
    // Only the completion of a full run comes here: its pair becomes the one on display.
    document_.MarkDrawn();
    // AppendHistory reports a failure itself, so nothing more is said here. UndoIndex moves to the
    // newest pair only if that pair was stored: with five pairs after the append it becomes 4.
    // After a failure it keeps its place, as there is no new pair to point at.
    if (AppendHistory(source, result,
                      tr("The drawing is shown, but it could not be kept in the edit history.")))
        document_.History().UndoIndex = document_.History().Length() - 1;
}

// Opens a modal box over the window and returns once the user has closed it; events go on being
// delivered meanwhile, so other slots can run before the caller continues.
void TWindowView::ShowRunError(const QString& message) {
    QMessageBox::critical(&form_, tr("Pictomill"),
                          tr("The effect could not be finished:\n%1").arg(message));
}

// --- What the commands ask of the window -----------------------------------------------------

QWidget& TWindowView::Window() {
    return form_;
}

void TWindowView::OpenNewPicture(QString file) {
    form_.OpenNewPicture(std::move(file));
}

void TWindowView::UsePictureAsSource(TBitmap picture, const QString& photoFile) {
    form_.UsePictureAsSource(std::move(picture), photoFile);
}

void TWindowView::EffectThumbnailClick(EffectId id) {
    form_.EffectThumbnailClick(id);
}

void TWindowView::InnerShadowMouseDown() {
    form_.InnerShadowMouseDown();
}

void TWindowView::EnableUpdatePreviewTimer() {
    form_.EnableUpdatePreviewTimer();
}

void TWindowView::ShowError(const QString& message) {
    form_.ReportError(message);
}

void TWindowView::ShowStatusNote(const QString& text) {
    widgets_.StatusNote->Show(text);
}

// --- The edit history ------------------------------------------------------------------------

bool TWindowView::AppendHistory(const TBitmap& source, const TBitmap& result,
                                const QString& whatFailed) {
    // A snapshot fails when a picture is too large for JPEG or memory runs out. The pair is then
    // left out whole, the pictures stay on show, and the user learns that Undo will not come
    // back to them.
    try {
        document_.AppendPair(source, result);
    } catch (const std::exception& error) {
        // The caller's sentence says what was lost, and the second line gives the reason.
        form_.ReportError(whatFailed + QLatin1Char('\n') + SnapshotError(error));
        return false;
    }
    // Reached only after a successful append; a failed one left the history without the new pair,
    // so the icons have nothing new to tell.
    RefreshGlows();
    return true;
}

QString TWindowView::SnapshotError(const std::exception& error) {
    // The standard text of bad_alloc is a technical name that means nothing to the user, so it
    // gets a translated sentence. Other exceptions show their own message, read as UTF-8.
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return tr("There is not enough memory.");
    return QString::fromStdString(error.what());
}

void TWindowView::RefreshGlows() {
    // Both colours are worked out afresh from the history and not toggled, so calling this once
    // too often does no harm.
    const TEditHistory& history = document_.History();
    widgets_.Header->UndoButton()->SetGlow(history.UndoGlows() ? GlowWhite : GlowGrey);
    widgets_.Header->RedoButton()->SetGlow(history.RedoGlows() ? GlowWhite : GlowGrey);
}

// Taking the step as a member pointer gives Undo and Redo a single path for errors and for showing
// the result.
void TWindowView::StepHistory(void (TPictureDocument::*step)()) {
    // The history decodes a pair before it moves UndoIndex, so a failure moves nothing.
    try {
        (document_.*step)();
    } catch (const std::exception& error) {
        form_.ReportError(tr("The pictures could not be restored from the edit history.\n%1")
                              .arg(SnapshotError(error)));
        return;
    }
    // Skipped after a failure, so the viewers keep the pair they were showing.
    widgets_.Viewers->ShowPictures();
}

} // namespace pictomill
