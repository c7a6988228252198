// SPDX-License-Identifier: Apache-2.0
#pragma once
// One picture through the headless run, from Python: the GIL is released while the picture
// renders, so Python threads render side by side; a progress callable is called, and a cancel
// object polled, with the GIL taken back for each call, on the rendering thread.

#include <stdexcept>

#include "pybind.h"
#include "raster/bitmap.h"
#include "render_settings.h"
#include "session/file_render.h"

namespace pictomill {

// A run that failed (pictomill.Error) or was cancelled (pictomill.Cancelled); the message is a
// sentence that can be shown as it stands.
class TRunFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class TRunCancelled : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What watches a run from Python: progress(percent) with an int 0..100 whenever the figure
// rises, cancel.is_set() polled about twenty times a second. Either may be None. Raises
// ValueError for a progress that is not callable or a cancel without is_set.
struct TRunWatchers {
    pybind11::object Progress;
    pybind11::object Cancel;
};
void CheckRunWatchers(const TRunWatchers& watchers);

// Renders source as settings ask and returns the output picture (the preview square for a
// preview). Call with the GIL held; it is released while the run goes on. Raises TRunCancelled
// when cancel was set (or Ctrl-C came, on the main thread), TRunFailed when the run failed,
// and whatever progress or cancel raised, which also stops the run.
TBitmap RenderBitmap(TBitmap source, const TRenderSettings& settings, const TRunWatchers& watchers);

// Renders job's input into its output through the file path every front door takes
// (RenderPictureFile), watched and raising as RenderBitmap; the settings' recipe replaces the
// job's. Its outcome is Written, or Exists when job.Replace was off; its note what the caller
// tells the user about the photograph's metadata. Raises TOutputRefused before any work,
// PictureFileError for a file that cannot be read or written.
TFileRenderResult RenderFileWatched(TFileRenderJob job, const TRenderSettings& settings,
                                    const TRunWatchers& watchers);

} // namespace pictomill
