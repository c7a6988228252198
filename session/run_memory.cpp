// SPDX-License-Identifier: Apache-2.0
#include "session/run_memory.h"

#include <QFile>
#include <algorithm>
#include <unistd.h>

#include "effects/effect_catalogue.h"
#include "raster/picture_file.h"
#include "session/cgroup_memory.h"

namespace pictomill {

namespace {

// Estimates the bytes a full run needs and the bytes the machine can give, for a caller to weigh
// against each other. The need is a fixed part, a number of bitmaps at the decoded size and any
// extra the effect reports; the supply is the system's figure, lowered to the control group's
// where that is less.
constexpr std::uint64_t PixelBytes = 4;
// The built-in textures and brush atlases a run may decode, and the codecs' own buffers.
constexpr std::uint64_t FixedBytes = 96ull << 20;

// The grey surface drawing, which is no effect of the catalogue: 2 pictures measured, as the
// effects' own figures are (TRunMemory).
constexpr double SurfacePictures = 3;

// Multiplies in double, so a fractional count works and large sides do not overflow int: 3
// pictures of 4000 x 3000 come to 144,000,000 bytes.
std::uint64_t Bitmaps(double count, double width, double height) {
    return std::uint64_t(count * width * height * double(PixelBytes));
}

} // namespace

std::uint64_t EstimatedRunBytes(EffectId effect, bool surfaceDrawing, QSize decoded) {
    const double w = decoded.width();
    const double h = decoded.height();
    const TEffectInfo* info = surfaceDrawing ? nullptr : FindEffect(effect);
    // An effect that is not found is counted like the surface drawing, not as nothing.
    if (!info)
        return FixedBytes + Bitmaps(SurfacePictures, w, h);
    const TRunMemory& memory = info->Memory;
    const std::uint64_t extra =
        memory.ExtraBytes ? memory.ExtraBytes(decoded.width(), decoded.height()) : 0;
    return FixedBytes + Bitmaps(memory.Pictures, w, h) + extra;
}

QSize DecodedSizeOf(const QString& file) {
    const QSize size = PictureSizeOf(file);
    return size.isValid() ? DecodedSize(size) : QSize(MaxDecodedSide, MaxDecodedSide);
}

namespace {

std::uint64_t SystemAvailableMemory() {
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!meminfo.atEnd()) {
            const QByteArray line = meminfo.readLine();
            if (line.startsWith("MemAvailable:")) {
                bool ok = false;
                // Drops the 13 characters of the label and reads the first word as KiB: 8000000
                // becomes 8,192,000,000 bytes.
                const std::uint64_t kib =
                    line.mid(13).trimmed().split(' ').value(0).toULongLong(&ok);
                if (ok)
                    return kib << 10;
            }
        }
    }
    return std::uint64_t(sysconf(_SC_PHYS_PAGES)) * std::uint64_t(sysconf(_SC_PAGESIZE)) / 2;
}

} // namespace

std::uint64_t AvailableMemory() {
    const std::uint64_t system = SystemAvailableMemory();
    const auto group = CgroupMemoryLeft();
    return group ? std::min(system, *group) : system;
}

} // namespace pictomill
