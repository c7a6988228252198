// SPDX-License-Identifier: Apache-2.0
// Makes resources/watercolor_paper.png (see watercolor_paper.h).
//
// Usage: make_watercolor_paper OUTPUT.png   (deterministic: the same file every time)

#include <QCoreApplication>
#include <cstdio>

#include "watercolor_paper.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_watercolor_paper OUTPUT.png\n");
        return 2;
    }
    if (!pictomill::tools::MakeWatercolorPaper().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "make_watercolor_paper: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
