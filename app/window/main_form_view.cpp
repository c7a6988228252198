// SPDX-License-Identifier: Apache-2.0
// TMainForm as the effect host's view, the handlers that start runs and previews, and the edit
// history's buttons.

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <new>

#include "app/panel/gallery_page.h"
#include "app/window/header_bar.h"
#include "app/window/image_viewer.h"
#include "app/window/main_form.h"
#include "app/panel/parameters_page.h"
#include "app/window/picture_area.h"
#include "widgets/edge_scroll_area.h"
#include "widgets/float_slider.h"
#include "widgets/header_button.h"
#include "widgets/inner_shadow.h"
#include "widgets/sliding_stack.h"

namespace pictomill {

namespace {

// The undo and redo icons glow white when there is a pair to step to, grey otherwise.
const QColor GlowWhite(0xFF, 0xFF, 0xFF);
const QColor GlowGrey(0x80, 0x80, 0x80);

} // namespace

// --- TEffectView --------------------------------------------------------------------------

TBitmap& TMainForm::SourcePicture() {
    return SourceImage()->Bitmap();
}
TBitmap& TMainForm::ResultPicture() {
    return DestImage()->Bitmap();
}
TZoomControl& TMainForm::Zoom() {
    return *header_;
}
QPointF TMainForm::PreviewAnchorPoint() const {
    return parameters_->PreviewAnchor;
}
TSliderValues TMainForm::SliderValues() const {
    return parameters_->SliderValues();
}
bool TMainForm::StartFromBlankCanvas() const {
    return parameters_->CheckBox1()->isChecked();
}
TBrushSet TMainForm::CheckedBrushSet() const {
    return parameters_->CheckedBrushSet();
}

void TMainForm::SetPreviewSquareVisible(bool visible) {
    parameters_->InnerShadow()->setVisible(visible);
}
void TMainForm::RepaintPreview() {
    parameters_->InnerShadow()->update();
}

void TMainForm::SetProgressLabel(bool visible, const QString& text) {
    progressLabel_->setText(text);
    progressLabel_->setVisible(visible);
}

void TMainForm::SetProgressBar(bool visible, double value) {
    progressBar_->setValue(int(value));
    progressBar_->setVisible(visible);
}

void TMainForm::SetBusy(bool busy) {
    runBusy_ = busy;
    pictureArea_->SetBusy(runBusy_ || SavingPicture());
}

void TMainForm::SetSourceImageVisible(bool visible) {
    pictureArea_->SetSourceImageVisible(visible);
}

void TMainForm::SetDestImageVisible(bool visible) {
    pictureArea_->SetDestImageVisible(visible);
}

void TMainForm::RepaintResult() {
    DestImage()->RealignContent();
}

void TMainForm::PushHistory(const TBitmap& source, const TBitmap& result) {
    // Only the completion of a full run comes here: its pair becomes the one on display.
    drawingUnsaved_ = true;
    if (AppendHistory(source, result,
                      tr("The drawing is shown, but it could not be kept in the edit history.")))
        history_.UndoIndex = history_.Length() - 1;
}

void TMainForm::ShowRunError(const QString& message) {
    QMessageBox::critical(this, tr("Pictomill"),
                          tr("The effect could not be finished:\n%1").arg(message));
}

// --- Runs and previews --------------------------------------------------------------------

void TMainForm::EffectThumbnailClick(EffectId id) {
    parameters_->PresentedScrollBox2()->ScrollToTop();
    tabControl_->SlideTo(parameters_, true);
    parameters_->Parameters(0)->setFocus();
    filters_->CurrentEffect = id;
    parameters_->LoadParamLabels(QLatin1String(FindEffect(id)->Title));
    EnableUpdatePreviewTimer();
}

void TMainForm::Back_ButtonClick() {
    gallery_->PresentedScrollBox1()->ScrollToTop();
    tabControl_->SlideTo(gallery_, false);
}

void TMainForm::DrawButtonClick() {
    // The host ignores a second full run; the window must not act on it either, or the result
    // viewer would show in the middle of a before/after comparison.
    if (filters_->FullRunActive())
        return;
    SetDestImageVisible(true);
    filters_->Process(false);
}

void TMainForm::InnerShadowMouseDown() {
    filters_->RefreshPreviewSquare();
}

void TMainForm::EnableUpdatePreviewTimer() {
    // Enabling a running timer does not restart its countdown.
    if (!updatePreviewTimer_.isActive())
        updatePreviewTimer_.start();
}

void TMainForm::UpdatePreviewTimerTimer() {
    updatePreviewTimer_.stop();
    UpdatePreview();
}

void TMainForm::UpdatePreview() {
    filters_->Process(true);
    parameters_->InnerShadow()->update();
}

// --- The edit history ---------------------------------------------------------------------

bool TMainForm::AppendHistory(const TBitmap& source, const TBitmap& result,
                              const QString& whatFailed) {
    // A snapshot fails when a picture is too large for JPEG or memory runs out. The pair is then
    // left out whole, the pictures stay on show, and the user learns that Undo will not come
    // back to them.
    try {
        history_.Push(source, result);
    } catch (const std::exception& error) {
        ReportError(whatFailed + QLatin1Char('\n') + SnapshotError(error));
        return false;
    }
    RefreshGlows();
    return true;
}

QString TMainForm::SnapshotError(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return tr("There is not enough memory.");
    return QString::fromStdString(error.what());
}

void TMainForm::RefreshGlows() {
    UndoButton()->SetGlow(history_.UndoGlows() ? GlowWhite : GlowGrey);
    RedoButton()->SetGlow(history_.RedoGlows() ? GlowWhite : GlowGrey);
}

void TMainForm::ShowHistoryPair(std::pair<TBitmap, TBitmap> pair) {
    pictureArea_->ShowPictures(std::move(pair.first), std::move(pair.second));
    updateActions();
}

void TMainForm::UndoButtonClick() {
    StepHistory(&TEditHistory::Undo);
}
void TMainForm::RedoButtonClick() {
    StepHistory(&TEditHistory::Redo);
}

void TMainForm::StepHistory(std::pair<TBitmap, TBitmap> (TEditHistory::*step)()) {
    // The history decodes a pair before it moves UndoIndex, so a failure moves nothing.
    std::pair<TBitmap, TBitmap> pair;
    try {
        pair = (history_.*step)();
    } catch (const std::exception& error) {
        ReportError(tr("The pictures could not be restored from the edit history.\n%1")
                        .arg(SnapshotError(error)));
        return;
    }
    ShowHistoryPair(std::move(pair));
}

} // namespace pictomill
