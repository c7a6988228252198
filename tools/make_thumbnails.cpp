// SPDX-License-Identifier: Apache-2.0
// Makes resources/thumbnails/*.png, the gallery's pictures: each effect run, as the window runs
// it, on part of the sample, and a square of that rendering reduced to the thumbnail's 120 x 120.
// Each effect's catalogue entry frames it (TThumbnailFraming) on the part of the sample where it
// shows best, so that the thumbnails tell apart at a glance. The pencil and ink effects make fine
// marks, so they run on a tight square that is reduced little. The paintings lay a fixed number
// of drops or strokes, which on a small picture crowd together until the painting is the
// photograph again; they run on a wide part of the sample, as a user's picture would be painted,
// and show a square cut from that painting.
//
// Usage: make_thumbnails OUTPUT-FOLDER   (deterministic: the same files every time)

#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <cstdio>

#include "effects/effect_catalogue.h"
#include "effects/host/filters.h"
#include "session/headless_view.h"
#include "effects/media/repository.h"
#include "raster/geometry.h"
#include "raster/picture_file.h"
#include "raster/rect.h"

using namespace pictomill;

namespace {

QRectF Rect(const TEdges& edges) {
    return RectF(edges.Left, edges.Top, edges.Right, edges.Bottom);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_thumbnails OUTPUT-FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const TRepository repository;
    for (const TEffectInfo& effect : Effects()) {
        TBitmap face = LoadPicture(QLatin1String(SamplePicturePath));
        CropBitmap(face, Rect(effect.Thumbnail.Rendered));
        THeadlessSettings settings;
        settings.Sliders = effect.Defaults;
        THeadlessView view(repository, std::move(face), settings);
        TFilters filters(view, repository);
        filters.CurrentEffect = effect.Id;
        QEventLoop loop;
        QObject::connect(&filters, &TFilters::RunFinished, &loop, &QEventLoop::quit);
        filters.Process(false);
        if (filters.WorkersActive())
            loop.exec();
        const QImage thumbnail =
            view.ResultPicture()
                .Image()
                .copy(Rect(effect.Thumbnail.Shown).toRect())
                .scaled(120, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QString path = out.filePath(QLatin1String(effect.ShortName) + QStringLiteral(".png"));
        if (!thumbnail.save(path, "PNG")) {
            std::fprintf(stderr, "make_thumbnails: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
