#include "run_memory.h"

#include <QFile>
#include <QImageReader>
#include <cmath>
#include <unistd.h>

#include "pencil_sketch1.h"
#include "raster/picture_file.h"

namespace pictomill {

namespace {

constexpr std::uint64_t PixelBytes = 4;
// The built-in textures and brush atlases a run may decode, and the codecs' own buffers.
constexpr std::uint64_t FixedBytes = 96ull << 20;

// Whole-picture bitmaps each effect holds at its peak (the decoded source, the result, the
// worker's copies and working buffers, the encoder's), from the renderer's peak memory on a
// 2000 x 1500 photograph less that on a tiny one, rounded up by one or two: Pencil Sketch 1
// measured 2 pictures and 2 turned ones, Pencil Sketch 2 3.5, Pen and Ink 1 6, Painting 1 5.5,
// Painting 2 4, the surface drawing 2.
constexpr double Pencil1Pictures = 3;
constexpr double Pencil1Turned = 2;
constexpr double Pencil2Pictures = 5;
constexpr double PenInk1Pictures = 7;
constexpr double Painting1Pictures = 7;
constexpr double Painting2Pictures = 6;
constexpr double SurfacePictures = 3;
// Pencil Sketch 3, Oil Painting and Cartoon measured 3 (the working planes are a quarter of the
// picture or less), Oil Painting a little more.
constexpr double StylisedPictures = 4;

std::uint64_t Bitmaps(double count, double width, double height) {
    return std::uint64_t(count * width * height * double(PixelBytes));
}

} // namespace

std::uint64_t EstimatedRunBytes(EffectId effect, bool surfaceDrawing, QSize decoded) {
    const double w = decoded.width();
    const double h = decoded.height();
    if (surfaceDrawing)
        return FixedBytes + Bitmaps(SurfacePictures, w, h);
    switch (effect) {
    case EffectId::PencilSketch1: {
        // The picture fitted within 5000 and turned by 30 degrees is the big one: its bounding
        // box grows to (w cos + h sin) x (w sin + h cos).
        const QSizeF fitted = FitWithin(decoded.width(), decoded.height());
        const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
        const double turnedW = fitted.width() * c + fitted.height() * s;
        const double turnedH = fitted.width() * s + fitted.height() * c;
        return FixedBytes + Bitmaps(Pencil1Pictures, w, h) +
               Bitmaps(Pencil1Turned, turnedW, turnedH);
    }
    case EffectId::PencilSketch2:
        return FixedBytes + Bitmaps(Pencil2Pictures, w, h);
    case EffectId::PenAndInk1:
        return FixedBytes + Bitmaps(PenInk1Pictures, w, h);
    case EffectId::Painting1:
        return FixedBytes + Bitmaps(Painting1Pictures, w, h);
    case EffectId::Painting2:
        return FixedBytes + Bitmaps(Painting2Pictures, w, h);
    case EffectId::PencilSketch3:
    case EffectId::OilPainting:
    case EffectId::Cartoon:
        return FixedBytes + Bitmaps(StylisedPictures, w, h);
    case EffectId::None:
        break;
    }
    return FixedBytes + Bitmaps(SurfacePictures, w, h);
}

QSize DecodedSizeOf(const QString& file) {
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    return size.isValid() ? DecodedSize(size) : QSize(MaxDecodedSide, MaxDecodedSide);
}

std::uint64_t AvailableMemory() {
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!meminfo.atEnd()) {
            const QByteArray line = meminfo.readLine();
            if (line.startsWith("MemAvailable:")) {
                bool ok = false;
                const std::uint64_t kib =
                    line.mid(13).trimmed().split(' ').value(0).toULongLong(&ok);
                if (ok)
                    return kib << 10;
            }
        }
    }
    return std::uint64_t(sysconf(_SC_PHYS_PAGES)) * std::uint64_t(sysconf(_SC_PAGESIZE)) / 2;
}

} // namespace pictomill
