// SPDX-License-Identifier: Apache-2.0
#pragma once
// One picture file through one effect into another file: the one path of every front door that
// renders files (the renderer's single run, every batch job of the renderer, the window's batch
// dialog and Dask, Python's render_file), so that each gives the same bytes for the same photo.
//
//   refuse  an OUTPUT that is the INPUT (by name, "./", a link, a name whose extension is still
//           to come), a name no format writes, a folder that is missing or not writable;
//   read    the photograph with what it says of itself: decoded, turned upright, made sRGB;
//   run     the effect (THeadlessRun) on the calling thread;
//   stage   the drawing encoded with the photograph's metadata (as much as the job keeps),
//           beside OUTPUT;
//   commit  renamed over OUTPUT in one step, or left out when the front door says stop.
//
// A front door takes part through TFileRenderHooks: the view that shows progress, how the run
// is run and cancelled, whether a stop came, and how the last step is guarded.
//
// Thread contract: RenderPictureFile runs on one thread, which plays the run's user-interface
// thread (see THeadlessRun); the hooks are called there.

#include <QString>
#include <functional>
#include <memory>

#include "raster/picture_file.h"
#include "session/headless_run.h"
#include "session/picture_formats.h"

namespace pictomill {

// OUTPUT as it is written: a name without an extension gets the format's ("drawing" becomes
// "drawing.jpg"), as in the window's save dialog.
QString OutputFileName(const QString& output, TOutputFormat format = TOutputFormat::Jpeg);

// Whether two names reach one file: the same name, "./a.jpg", a symbolic or a hard link.
bool IsSameFile(const QString& a, const QString& b);

// Why an OUTPUT is refused before any work. The message names OUTPUT; the front doors tell the
// kinds apart (the renderer exits 2 for the first, 1 for the second).
class TOutputRefused : public PictureFileError {
public:
    enum class TKind { IsInput, Unwritable };
    TOutputRefused(TKind kind, const QString& output, const QString& reason)
        : PictureFileError(output, reason)
        , kind_(kind) {}
    TKind Kind() const { return kind_; }

private:
    TKind kind_;
};

// Raises TOutputRefused when OUTPUT is INPUT's own file, or is a file (not a device or a pipe)
// whose name no format writes or whose folder is missing or not writable. With outputIsStream
// only the first is looked for.
void CheckOutput(const QString& input, const QString& output, bool outputIsStream = false);

struct TFileRenderJob {
    QString Input;
    QString Output; // the final name (OutputFileName), a device or a pipe
    TRunRecipe Recipe;
    int Quality = DefaultPictureQuality;
    // Replace an existing OUTPUT; otherwise it is left as it is (also one that appears while
    // the picture renders) and the outcome is Exists.
    bool Replace = true;
    // The input or output is standard input or output, a device or a pipe: written into as it
    // is, never replaced by name; the renderer's own (TFileRenderHooks::Read and Stage).
    bool InputIsStream = false;
    bool OutputIsStream = false;
    // How much of the photograph's metadata the drawing keeps.
    TMetadataChoice Metadata = TMetadataChoice::Keep;
};

// A front door's part in RenderPictureFile. Every hook has the plain behaviour by default.
class TFileRenderHooks {
public:
    virtual ~TFileRenderHooks() = default;

    // The photograph and its metadata, as every front door reads it (LoadPictureAndMetadata).
    virtual TLoadedPicture Read(const TFileRenderJob& job);
    // The view the run draws in and reports progress to.
    virtual std::unique_ptr<THeadlessView> MakeView(const TRepository& repository, TBitmap source,
                                                    const THeadlessSettings& panel);
    // Runs the run: run.Run() by default. A front door that may cancel keeps the run at hand
    // here, and may turn a cancel that came before the run into run.Cancel().
    virtual void Run(THeadlessRun& run) { run.Run(); }
    // A stop came (Ctrl-C, the batch cancelled): nothing may be written even if the run ended.
    virtual bool Stopped() const { return false; }
    // The drawing encoded and ready; the returned step puts it in place and says whether it
    // did (false: OUTPUT appeared meanwhile and Replace is off). By default staged beside OUTPUT.
    virtual std::function<bool()> Stage(const TFileRenderJob& job, const TBitmap& drawing,
                                        const TSaveSettings& save);
    // Takes the last step unless a stop has come; returns whether it was taken.
    virtual bool Put(const std::function<void()>& step) {
        step();
        return true;
    }
    // The stage just ended ("decode", "effect", "encode"), for timings.
    virtual void Lap(const char* /*stage*/) {}
};

enum class TFileRenderOutcome {
    Written,   // OUTPUT holds the drawing
    Exists,    // OUTPUT existed and Replace was off: left as it was
    Stopped,   // a stop came; nothing was written
    RunFailed, // the effect failed (RunError says why); nothing was written
};

struct TFileRenderResult {
    TFileRenderOutcome Outcome = TFileRenderOutcome::Stopped;
    QString RunError;
    // What the front door tells the user about the photograph's metadata (MetadataNote), once
    // the photograph was read; empty when there is nothing to tell.
    QString Note;
};

// Renders job.Input into job.Output as above. Raises TOutputRefused before any work, and
// PictureFileError for a photograph that cannot be read or a drawing that cannot be written
// (nothing is left behind); what the hooks raise passes through.
TFileRenderResult RenderPictureFile(const TFileRenderJob& job, const TRepository& repository,
                                    TFileRenderHooks& hooks);
// The same with the plain hooks.
TFileRenderResult RenderPictureFile(const TFileRenderJob& job, const TRepository& repository);

} // namespace pictomill
