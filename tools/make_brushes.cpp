// SPDX-License-Identifier: Apache-2.0
// Makes the four built-in brush atlases in resources/ (see brush_atlases.h for what each holds).
//
// Usage: make_brushes OUTPUT-FOLDER   (deterministic: the same files every time)

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "brush_atlases.h"

using namespace pictomill::tools;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_brushes OUTPUT-FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const struct {
        const char* file;
        QImage (*make)();
    } atlases[] = {{"oil_brushes.png", MakeOilBrushes},
                   {"watercolor_brushes.png", MakeWatercolorBrushes},
                   {"crosshatch_brushes.png", MakeCrosshatchBrushes},
                   {"oil_pastel_brushes.png", MakeOilPastelBrushes}};
    for (const auto& atlas : atlases) {
        const QString path = out.filePath(QLatin1String(atlas.file));
        if (!atlas.make().save(path, "PNG")) {
            std::fprintf(stderr, "make_brushes: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
