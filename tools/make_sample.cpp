// Makes resources/sample.jpg, the built-in sample picture: a photograph cropped to the sample's
// 936 x 811 proportions from its top edge (where a portrait's face is) and scaled to that size.
//
// Usage: make_sample INPUT OUTPUT.jpg
// The shipped sample is made from astronaut.png of Debian's python3-skimage package (see
// resources/README.md for its source and licence).

#include <QColorSpace>
#include <QCoreApplication>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_sample INPUT OUTPUT.jpg\n");
        return 2;
    }
    constexpr int Width = 936;
    constexpr int Height = 811;
    const QImage photo(QString::fromLocal8Bit(argv[1]));
    if (photo.isNull()) {
        std::fprintf(stderr, "make_sample: cannot read %s\n", argv[1]);
        return 1;
    }
    // The largest region of the sample's proportions, centred across and starting at the top.
    int w = photo.width();
    int h = w * Height / Width;
    if (h > photo.height()) {
        h = photo.height();
        w = h * Width / Height;
    }
    QImage sample = photo.copy((photo.width() - w) / 2, 0, w, h)
                        .scaled(Width, Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_RGB32);
    sample.setColorSpace(QColorSpace()); // plain sRGB, no profile carried into the JPEG
    if (!sample.save(QString::fromLocal8Bit(argv[2]), "JPEG", 92)) {
        std::fprintf(stderr, "make_sample: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
