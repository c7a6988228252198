// Makes resources/thumbnails/*.png, the gallery's pictures: each effect run, as the window runs
// it, on part of the sample, and a square of that rendering reduced to the thumbnail's 120 x 120.
// Each effect is framed on the part of the sample where it shows best and so that the five tell
// apart at a glance: Pencil Sketch 1's scratched strokes on the stem against the grass, Pencil
// Sketch 2's soft pencil on the seed head's bright rim, Pen and Ink 1's lines on the seed head's
// centre, Painting 1's drops on the glowing seed heads against the sky, Painting 2's strokes on
// the seed head. The pencil and ink effects make fine marks, so they run on a tight square
// that is reduced little. The paintings lay a fixed number of drops or strokes, which on a small
// picture crowd together until the painting is the photograph again; they run on a wide part of
// the sample, as a user's picture would be painted, and show a square cut from that painting.
//
// Usage: make_thumbnails OUTPUT-FOLDER   (deterministic: the same files every time)

#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <cstdio>

#include "effects/effect_catalogue.h"
#include "effects/filters.h"
#include "effects/headless_view.h"
#include "effects/repository.h"
#include "raster/geometry.h"
#include "raster/picture_file.h"
#include "raster/rect.h"

using namespace pictomill;

namespace {

struct TFraming {
    QRectF rendered; // the part of the sample the effect runs on: left, top, right, bottom
    QRectF shown;    // the square of that rendering reduced to the thumbnail
};

TFraming ThumbnailFraming(EffectId effect) {
    switch (effect) {
    case EffectId::PencilSketch1:
        return {RectF(340, 330, 520, 510), RectF(0, 0, 180, 180)};
    case EffectId::PencilSketch2:
        return {RectF(180, 120, 380, 320), RectF(0, 0, 200, 200)};
    case EffectId::PenAndInk1:
        return {RectF(305, 140, 545, 380), RectF(0, 0, 240, 240)};
    case EffectId::Painting1:
        return {RectF(216, 0, 936, 720), RectF(420, 60, 660, 300)};
    default: // Painting 2
        return {RectF(0, 0, 720, 720), RectF(150, 40, 450, 340)};
    }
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
        const TFraming framing = ThumbnailFraming(effect.Id);
        TBitmap face = LoadPicture(QLatin1String(SamplePicturePath));
        CropBitmap(face, framing.rendered);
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
                .copy(framing.shown.toRect())
                .scaled(120, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QString path = out.filePath(QLatin1String(effect.ShortName) + QStringLiteral(".png"));
        if (!thumbnail.save(path, "PNG")) {
            std::fprintf(stderr, "make_thumbnails: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
