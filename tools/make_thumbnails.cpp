// Makes resources/thumbnails/*.png, the gallery's pictures: each effect run, as the window runs
// it, on part of the sample, and a square of the sample's face reduced to the thumbnail's
// 120 x 120. Each effect is framed so that its character survives the reduction. The pencil and
// ink effects make fine marks, so they run on a tight square of the face that is reduced
// little. The paintings lay a fixed number of drops or strokes, which on a small picture crowd
// together until the painting is the photograph again; they run on a wide part of the sample,
// as a user's picture would be painted, and show the face cut from that painting.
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
        return {RectF(330, 150, 510, 330), RectF(0, 0, 180, 180)};
    case EffectId::PencilSketch2:
        return {RectF(320, 140, 520, 340), RectF(0, 0, 200, 200)};
    case EffectId::PenAndInk1:
        return {RectF(300, 120, 540, 360), RectF(0, 0, 240, 240)};
    case EffectId::Painting1:
        return {RectF(120, 0, 840, 720), RectF(180, 120, 420, 360)};
    case EffectId::PencilSketch3: // long strokes: a little more of the face than the others
        return {RectF(300, 120, 540, 360), RectF(10, 10, 230, 230)};
    case EffectId::Cartoon:
        return {RectF(300, 120, 540, 360), RectF(10, 10, 230, 230)};
    case EffectId::OilPainting: // brushes sized for the whole sample, the face cut from it
        return {RectF(0, 0, 936, 811), RectF(290, 100, 550, 360)};
    default: // Painting 2: strokes this broad want a little more of the face's detail kept
        return {RectF(200, 40, 700, 540), RectF(100, 80, 340, 320)};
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
