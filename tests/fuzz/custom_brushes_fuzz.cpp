// SPDX-License-Identifier: Apache-2.0
// The custom-brush loader on one arbitrary file: a brush atlas or a PictureFileError.

#include <QFile>
#include <QTemporaryDir>

#include "effects/media/custom_brushes.h"
#include "fuzz_target.h"
#include "raster/picture_file.h"

// Writes each input over the same file in one temporary folder, then has the loader read it by
// path. It must yield one brush in a 2048 x 256 atlas or throw PictureFileError.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("brush"));
    {
        // The inner scope closes the file, flushing its bytes before the loader opens it.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    try {
        const pictomill::TCustomBrushes brushes = pictomill::LoadCustomBrushes({path});
        if (brushes.Count != 1 || brushes.Atlas.Width() != 2048 || brushes.Atlas.Height() != 256)
            __builtin_trap();
    } catch (const pictomill::PictureFileError&) {
    }
    return 0;
}
