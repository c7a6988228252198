// SPDX-License-Identifier: Apache-2.0
// Runs a fuzz harness over the files of its corpus folders, in name order, once each.
// Usage: <harness>_corpus FOLDER...

#include <QDir>
#include <QFile>
#include <cstdio>

#include "fuzz_target.h"

int main(int argc, char** argv) {
    int inputs = 0;
    for (int k = 1; k < argc; ++k) {
        const QDir folder(QString::fromLocal8Bit(argv[k]));
        if (!folder.exists()) {
            std::fprintf(stderr, "no corpus folder %s\n", argv[k]);
            return 2;
        }
        for (const QFileInfo& entry : folder.entryInfoList(QDir::Files, QDir::Name)) {
            QFile file(entry.filePath());
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(entry.filePath()));
                return 2;
            }
            const QByteArray bytes = file.readAll();
            // Printed first, so that a crash names the input that caused it.
            std::fprintf(stderr, "%s\n", qPrintable(entry.fileName()));
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                   std::size_t(bytes.size()));
            ++inputs;
        }
    }
    std::fprintf(stderr, "%d inputs ran clean\n", inputs);
    return inputs > 0 ? 0 : 1;
}
