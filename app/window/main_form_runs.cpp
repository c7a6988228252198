// SPDX-License-Identifier: Apache-2.0
// TMainForm's handlers that choose an effect, start runs and previews, and step through the edit
// history.

#include <QTimer>

#include "app/panel/gallery_page.h"
#include "app/panel/parameters_page.h"
#include "app/window/main_actions.h"
#include "app/window/main_form.h"
#include "app/window/picture_area.h"
#include "app/window/window_view.h"
#include "effects/host/filters.h"
#include "session/picture_document.h"
#include "widgets/edge_scroll_area.h"
#include "widgets/float_slider.h"
#include "widgets/inner_shadow.h"
#include "widgets/sliding_stack.h"

namespace pictomill {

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
    tabControl_->SlideTo(gallery_, false);
    // The gallery stays scrolled where it was; the keys go on from the effect just left.
    gallery_->FocusThumbnail(filters_->CurrentEffect);
}

void TMainForm::DrawButtonClick() {
    // The host ignores a second full run; the window must not act on it either, or the result
    // viewer would show in the middle of a before/after comparison.
    if (filters_->FullRunActive())
        return;
    pictureArea_->SetDestImageVisible(true);
    filters_->Process(false);
}

void TMainForm::InnerShadowMouseDown() {
    filters_->RefreshPreviewSquare();
}

void TMainForm::EnableUpdatePreviewTimer() {
    // Enabling a running timer does not restart its countdown.
    if (!updatePreviewTimer_->isActive())
        updatePreviewTimer_->start();
}

void TMainForm::UpdatePreviewTimerTimer() {
    updatePreviewTimer_->stop();
    UpdatePreview();
}

void TMainForm::UpdatePreview() {
    filters_->Process(true);
    parameters_->InnerShadow()->update();
}

// --- The edit history ---------------------------------------------------------------------

void TMainForm::UndoButtonClick() {
    view_->StepHistory(&TPictureDocument::Undo);
    actions_->UpdateActions();
}

void TMainForm::RedoButtonClick() {
    view_->StepHistory(&TPictureDocument::Redo);
    actions_->UpdateActions();
}

} // namespace pictomill
