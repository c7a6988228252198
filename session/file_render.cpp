// SPDX-License-Identifier: Apache-2.0
#include "session/file_render.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

#include "raster/file_name.h"

namespace pictomill {

QString OutputFileName(const QString& output, TOutputFormat format) {
    if (!QFileInfo(output).suffix().isEmpty())
        return output;
    return output + QLatin1Char('.') + OutputSuffix(format);
}

bool IsSameFile(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    return StatFileName(a, first) && StatFileName(b, second) && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

void CheckOutput(const QString& input, const QString& output, bool outputIsStream) {
    using TKind = TOutputRefused::TKind;
    // The photograph would be lost: refused even where replacing files was asked for.
    if (IsSameFile(input, output))
        throw TOutputRefused(TKind::IsInput, output,
                             QStringLiteral("this is the INPUT picture itself; the drawing would "
                                            "replace the photograph"));
    if (outputIsStream)
        return;
    if (!WrittenFormatOfFile(output))
        throw TOutputRefused(TKind::Unwritable, output, UnknownOutputFormatReason());
    // Asked of the name's bytes, which need not be UTF-8 (file_name.h).
    struct stat status {};
    // A device or a named pipe is written in place; its folder does not matter.
    if (StatFileName(output, status) && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
        return;
    const QString folder = QFileInfo(output).absolutePath();
    if (!FileNameIsFolder(folder))
        throw TOutputRefused(TKind::Unwritable, output,
                             QStringLiteral("the folder %1 does not exist").arg(folder));
    if (::access(FileNameBytes(folder).constData(), W_OK) != 0)
        throw TOutputRefused(TKind::Unwritable, output,
                             QStringLiteral("the folder %1 is not writable").arg(folder));
}

TLoadedPicture TFileRenderHooks::Read(const TFileRenderJob& job) {
    return LoadPictureAndMetadata(job.Input);
}

std::unique_ptr<THeadlessView> TFileRenderHooks::MakeView(const TRepository& repository,
                                                          TBitmap source,
                                                          const THeadlessSettings& panel) {
    return std::make_unique<THeadlessView>(repository, std::move(source), panel);
}

std::function<bool()> TFileRenderHooks::Stage(const TFileRenderJob& job, const TBitmap& drawing,
                                              const TSaveSettings& save) {
    // Until committed the staged file waits beside OUTPUT, and removes itself if dropped.
    auto staged = std::make_shared<TStagedFile>(StagePicture(drawing, job.Output, save));
    return [staged, replace = job.Replace] {
        if (!replace)
            return staged->CommitUnlessExists();
        staged->Commit();
        return true;
    };
}

TFileRenderResult RenderPictureFile(const TFileRenderJob& job, const TRepository& repository,
                                    TFileRenderHooks& hooks) {
    CheckOutput(job.InputIsStream ? QString() : job.Input, job.Output, job.OutputIsStream);
    if (!job.Replace && !job.OutputIsStream && FileNameExists(job.Output))
        return {TFileRenderOutcome::Exists, {}, {}}; // spare the rendering

    TLoadedPicture source = hooks.Read(job);
    const QString note = MetadataNote(job.Input, source.Metadata);
    const std::unique_ptr<THeadlessView> view =
        hooks.MakeView(repository, std::move(source.Picture), job.Recipe.Panel);
    THeadlessRun run(*view, repository, job.Recipe);
    hooks.Lap("decode");
    hooks.Run(run);
    hooks.Lap("effect");
    if (run.Cancelled() || hooks.Stopped())
        return {TFileRenderOutcome::Stopped, {}, note};
    if (!run.Error().isEmpty())
        return {TFileRenderOutcome::RunFailed, run.Error(), note};

    // What the photograph says of itself (camera, date, place) goes into its drawing, as far
    // as the job keeps it.
    const TSaveSettings save{job.Quality, std::move(source.Metadata), job.Metadata};
    // Encoded first, then put in place in one step, which a stop may still hold back: until
    // then a stop means nothing written (a staged file removes itself).
    const std::function<bool()> place = hooks.Stage(job, run.Output(), save);
    bool placed = false;
    if (!hooks.Put([&] { placed = place(); }))
        return {TFileRenderOutcome::Stopped, {}, note};
    hooks.Lap("encode");
    return {placed ? TFileRenderOutcome::Written : TFileRenderOutcome::Exists, {}, note};
}

TFileRenderResult RenderPictureFile(const TFileRenderJob& job, const TRepository& repository) {
    TFileRenderHooks plain;
    return RenderPictureFile(job, repository, plain);
}

} // namespace pictomill
