// SPDX-License-Identifier: Apache-2.0
#pragma once
// A strict reader of PNG chunk structure for tests: signature, every chunk's length and CRC,
// IHDR first and IEND last. Independent of the code under test.

#include <QByteArray>
#include <QString>
#include <vector>

namespace pictomill::testing {

struct PngChunk {
    QByteArray type;
    qsizetype offset; // of the length field
    QByteArray data;
};

// Empty error on success.
struct PngReadResult {
    std::vector<PngChunk> chunks;
    QString error;
};

PngReadResult ReadPngChunks(const QByteArray& png);

} // namespace pictomill::testing
