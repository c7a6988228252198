// SPDX-License-Identifier: Apache-2.0
// Makes resources/sample.jpg, the built-in sample picture: the largest region of a photograph with
// the sample's 936 x 811 proportions, from the photograph's top edge and centred across unless a
// left edge is given, scaled to that size.
//
// Usage: make_sample INPUT OUTPUT.jpg [LEFT]
// The shipped sample is made from seeding_by_Clements_Engelhardt.jpg of Debian's
// lomiri-wallpapers-16.04 package with LEFT 0, which keeps the seed head in the frame (see
// resources/README.md for its source and licence).

#include <QColorSpace>
#include <QCoreApplication>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: make_sample INPUT OUTPUT.jpg [LEFT]\n");
        return 2;
    }
    constexpr int Width = 936;
    constexpr int Height = 811;
    const QImage photo(QString::fromLocal8Bit(argv[1]));
    if (photo.isNull()) {
        std::fprintf(stderr, "make_sample: cannot read %s\n", argv[1]);
        return 1;
    }
    // The largest region of the sample's proportions, starting at the top.
    int w = photo.width();
    int h = w * Height / Width;
    if (h > photo.height()) {
        h = photo.height();
        w = h * Width / Height;
    }
    int left = (photo.width() - w) / 2;
    if (argc == 4) {
        bool number = false;
        left = QString::fromLocal8Bit(argv[3]).toInt(&number);
        if (!number || left < 0 || left + w > photo.width()) {
            std::fprintf(stderr, "make_sample: LEFT must be a whole number from 0 to %d\n",
                         photo.width() - w);
            return 2;
        }
    }
    QImage sample = photo.copy(left, 0, w, h)
                        .scaled(Width, Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_RGB32);
    sample.setColorSpace(QColorSpace()); // plain sRGB, no profile carried into the JPEG
    if (!sample.save(QString::fromLocal8Bit(argv[2]), "JPEG", 92)) {
        std::fprintf(stderr, "make_sample: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
