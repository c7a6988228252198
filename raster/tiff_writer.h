// SPDX-License-Identifier: Apache-2.0
#pragma once
// TIFF as the program writes it: 8-bit RGB (RGBA where the picture has transparency, with
// straight alpha), deflate-compressed with horizontal prediction, stamped 300 dots per inch, and
// carrying the picture's colour profile when its colour space is set.
// Qt's own TIFF writer knows no deflate and writes the screen's 96 dpi.

#include <QByteArray>
#include <QImage>

namespace pictomill {

// The picture as a TIFF file. Raises RasterError when libtiff fails.
QByteArray EncodeTiff(const QImage& image);

} // namespace pictomill
