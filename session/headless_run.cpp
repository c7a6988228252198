// SPDX-License-Identifier: Apache-2.0
#include "session/headless_run.h"

#include <QEventLoop>

#include "effects/host/effect_random.h"

namespace pictomill {

THeadlessRun::THeadlessRun(THeadlessView& view, const TRepository& repository,
                           const TRunRecipe& recipe)
    : view_(view)
    , recipe_(recipe)
    , filters_(view, repository) {
    filters_.CurrentEffect = recipe.Effect;
    filters_.NumberOfCustomBrushes = recipe.CustomBrushCount;
}

void THeadlessRun::Run() {
    if (cancelled_)
        return;
    EffectRandom::SetRandomSeed(0);
    if (recipe_.SurfaceDrawing) {
        filters_.SurfaceDrawing();
        return;
    }
    QEventLoop loop;
    auto quitWhenIdle = [this, &loop] {
        if (!filters_.WorkersActive())
            loop.quit();
    };
    QObject::connect(&filters_, &TFilters::RunFinished, &loop, quitWhenIdle);
    QObject::connect(&filters_, &TFilters::PreviewFinished, &loop, quitWhenIdle);
    filters_.Process(recipe_.Preview);
    // Starting a run clears the host's flag: a cancel that came just before must be raised again.
    if (cancelled_)
        filters_.Cancel = true;
    // The workers' end is queued to this thread, so it cannot slip by before the loop runs.
    if (filters_.WorkersActive())
        loop.exec();
}

void THeadlessRun::Cancel() noexcept {
    cancelled_.store(true);
    filters_.Cancel.store(true);
}

const TBitmap& THeadlessRun::Output() {
    return recipe_.Preview ? view_.PreviewBitmap() : view_.ResultPicture();
}

} // namespace pictomill
