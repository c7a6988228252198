// SPDX-License-Identifier: Apache-2.0
#include "app/startup/auxiliary_windows.h"

#include "dialogs/batch_form.h"
#include "dialogs/coffee_form.h"
#include "dialogs/resize_form.h"
#include "dialogs/scaling_form.h"
#include "app/window/header_bar.h"
#include "app/window/image_viewer.h"
#include "app/window/main_form.h"
#include "app/window/picture_area.h"
#include "app/startup/program_settings.h"
#include "widgets/header_button.h"
#include "widgets/scaled_content.h"

namespace pictomill {

TAuxiliaryWindows::TAuxiliaryWindows(TMainForm& form)
    : form_(form)
    , scalingForm_(std::make_unique<TScalingForm>(*this, &form)) {
    form_.SetResizeCommand([this] { TResizeForm::Execute(*this, &form_); });
    form_.SetScalingCommand([this] { scalingForm_->ShowModal(); });
    form_.SetBatchCommand([this] { ShowBatchForm(); });
    // Queued: the donation window's modal loop must not run inside the button's own press, which
    // would leave the button looking pressed until the window closes.
    form_.SetCoffeeCommand([this] {
        QMetaObject::invokeMethod(
            &form_,
            [this] { TCoffeeForm::Execute(&form_, TProgramSettings::Load().DonationPageAddress); },
            Qt::QueuedConnection);
    });
}

TAuxiliaryWindows::~TAuxiliaryWindows() {
    form_.SetResizeCommand({});
    form_.SetScalingCommand({});
    form_.SetCoffeeCommand({});
    form_.SetBatchCommand({});
}

void TAuxiliaryWindows::ShowBatchForm() {
    if (!batchForm_)
        batchForm_ = std::make_unique<TBatchForm>(*this, &form_);
    batchForm_->show();
    batchForm_->raise();
    batchForm_->activateWindow();
}

TBitmap& TAuxiliaryWindows::SourcePicture() {
    return form_.SourcePicture();
}

TBitmap& TAuxiliaryWindows::ResultPicture() {
    return form_.ResultPicture();
}

void TAuxiliaryWindows::RepaintResult() {
    form_.RepaintResult();
}

void TAuxiliaryWindows::RealignViewers() {
    form_.DestImage()->RealignContent();
    form_.SourceImage()->RealignContent();
}

void TAuxiliaryWindows::SetZoomValue(double value) {
    form_.HeaderToolBar()->SetZoomValue(value);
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
    form_.SourceImageContainer()->TrackBar1Change();
}

EffectId TAuxiliaryWindows::ChosenEffect() const {
    return form_.Filters().CurrentEffect;
}

TPanelChoice TAuxiliaryWindows::PanelChoice() const {
    TPanelChoice choice;
    TRunRecipe& recipe = choice.Recipe;
    recipe.Effect = form_.Filters().CurrentEffect;
    recipe.Panel.Sliders = form_.SliderValues();
    recipe.Panel.StartFromBlankCanvas = form_.StartFromBlankCanvas();
    recipe.Panel.Brushes = form_.CheckedBrushSet();
    recipe.CustomBrushCount = form_.Filters().NumberOfCustomBrushes;
    if (recipe.Panel.Brushes == TBrushSet::Custom) {
        // A copy: the user may load other brushes while the batch paints with these.
        auto atlas = std::make_shared<TBitmap>();
        atlas->Assign(form_.Filters().Repository().Brushes());
        choice.CustomBrushes = std::move(atlas);
    }
    return choice;
}

} // namespace pictomill
