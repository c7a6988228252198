// SPDX-License-Identifier: Apache-2.0
#include "app/startup/auxiliary_windows.h"

#include "app/startup/program_settings.h"
#include "app/window/header_bar.h"
#include "app/window/image_viewer.h"
#include "app/window/main_actions.h"
#include "app/window/main_form.h"
#include "app/window/picture_area.h"
#include "app/window/remembered_metadata_choice.h"
#include "app/window/window_view.h"
#include "dialogs/batch_form.h"
#include "dialogs/coffee_form.h"
#include "dialogs/resize_form.h"
#include "dialogs/scaling_form.h"
#include "effects/host/filters.h"
#include "session/picture_document.h"
#include "widgets/header_button.h"
#include "widgets/scaled_content.h"

namespace pictomill {

// form_ is declared before scalingForm_ and so is already bound when the scaling dialog is handed
// *this; keep that order, as the target methods reach the main window through it.
TAuxiliaryWindows::TAuxiliaryWindows(TMainForm& form)
    : form_(form)
    , scalingForm_(std::make_unique<TScalingForm>(*this, &form)) {
    form_.Actions().SetResizeCommand([this] { TResizeForm::Execute(*this, &form_); });
    form_.Actions().SetScalingCommand([this] { scalingForm_->ShowModal(); });
    form_.Actions().SetBatchCommand([this] { ShowBatchForm(); });
    // Queued: the donation window's modal loop must not run inside the button's own press, which
    // would leave the button looking pressed until the window closes.
    form_.Actions().SetCoffeeCommand([this] {
        QMetaObject::invokeMethod(
            &form_,
            [this] { TCoffeeForm::Execute(&form_, TProgramSettings::Load().DonationPageAddress); },
            Qt::QueuedConnection);
    });
}

// The commands hold lambdas that capture this, and the main window outlives this object, so they
// are emptied here. The dialogs are owned here though parented to the main window; deleted first,
// they leave its child list and are not deleted twice.
TAuxiliaryWindows::~TAuxiliaryWindows() {
    form_.Actions().SetResizeCommand({});
    form_.Actions().SetScalingCommand({});
    form_.Actions().SetCoffeeCommand({});
    form_.Actions().SetBatchCommand({});
}

void TAuxiliaryWindows::ShowBatchForm() {
    if (!batchForm_)
        batchForm_ = std::make_unique<TBatchForm>(*this, &form_);
    // show() returns at once and changes nothing for a dialog already on screen, so the two calls
    // after it are what bring an open one to the front.
    batchForm_->show();
    batchForm_->raise();
    batchForm_->activateWindow();
}

// Gives the document's own bitmap, not a copy, so a dialog that writes to it changes the
// document's picture.
TBitmap& TAuxiliaryWindows::SourcePicture() {
    return form_.Document().SourcePicture();
}

TBitmap& TAuxiliaryWindows::ResultPicture() {
    return form_.Document().ResultPicture();
}

void TAuxiliaryWindows::RepaintResult() {
    form_.View().RepaintResult();
}

void TAuxiliaryWindows::RealignViewers() {
    form_.View().Viewers().DestImage()->RealignContent();
    form_.View().Viewers().SourceImage()->RealignContent();
}

void TAuxiliaryWindows::SetZoomValue(double value) {
    form_.View().Zoom().SetZoomValue(value);
}

double TAuxiliaryWindows::ContentScale() const {
    return form_.ScaledContent()->Scale();
}

void TAuxiliaryWindows::SetContentScale(double factor) {
    form_.ScaledContent()->SetScale(factor);
}

void TAuxiliaryWindows::FormResize() {
    form_.FormResize();
}

void TAuxiliaryWindows::TrackBar1Change() {
    form_.View().Viewers().TrackBar1Change();
}

EffectId TAuxiliaryWindows::ChosenEffect() const {
    return form_.Filters().CurrentEffect;
}

// Gathers the panel's state at the moment of the call, so later moves of the sliders do not reach
// a choice already given out.
TPanelChoice TAuxiliaryWindows::PanelChoice() const {
    TPanelChoice choice;
    TRunRecipe& recipe = choice.Recipe;
    recipe.Effect = form_.Filters().CurrentEffect;
    recipe.Panel.Sliders = form_.View().SliderValues();
    recipe.Panel.StartFromBlankCanvas = form_.View().StartFromBlankCanvas();
    recipe.Panel.Brushes = form_.View().CheckedBrushSet();
    recipe.CustomBrushCount = form_.Filters().NumberOfCustomBrushes;
    // Only the custom set carries its atlas; for the other sets CustomBrushes stays as
    // constructed, while the count above is filled in either way.
    if (recipe.Panel.Brushes == TBrushSet::Custom) {
        // A copy: the user may load other brushes while the batch paints with these.
        auto atlas = std::make_shared<TBitmap>();
        atlas->Assign(form_.Filters().Repository().Brushes());
        choice.CustomBrushes = std::move(atlas);
    }
    choice.Metadata = RememberedMetadataChoice();
    return choice;
}

} // namespace pictomill
