// SPDX-License-Identifier: Apache-2.0
// Makes resources/pencil_texture.png (see pencil_texture.h) and prints the tone and spread of a
// few columns, to compare with what Pencil Sketch 1 is tuned for.
//
// Usage: make_pencil_texture OUTPUT.png   (deterministic: the same file every time)

#include <QCoreApplication>
#include <cmath>
#include <cstdio>
#include <vector>

#include "pencil_texture.h"
#include "spread.h"

using namespace pictomill::tools;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pencil_texture OUTPUT.png\n");
        return 2;
    }
    const QImage image = MakePencilTexture();
    for (int x : {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 430, 464}) {
        std::vector<double> column;
        for (int y = 0; y < image.height(); ++y)
            column.push_back(qRed(image.pixel(x, y)));
        const TSpread spread = SpreadOf(column);
        std::printf("column %3d  mean %6.1f  spread %5.1f\n", x, spread.Mean, spread.Deviation);
    }
    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "make_pencil_texture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
