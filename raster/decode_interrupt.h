// SPDX-License-Identifier: Apache-2.0
#pragma once
// Stopping a decoding that is under way. A 20000 x 20000 picture takes seconds to decode, and a
// user who presses Ctrl-C meanwhile should not wait for it to finish: the front end gives the
// raster core one test, "has the user asked to stop?", and every decoder asks it between rows
// (libjpeg's scanlines, libpng's rows, libtiff's strips and bands, and for Qt's readers every
// read from the file's bytes). A decoder that finds it true gives up with
// PictureDecodeInterrupted.
//
// The test is process-wide: one interrupt stops every decoding on every thread. It is asked
// from the decoding threads, so it must be cheap and safe to call from any thread (reading an
// atomic flag is what it is meant for).

#include <QString>
#include <functional>

#include "raster/picture_file_error.h"

namespace pictomill {

// A decoding, or a wait for a file's bytes, stopped because the interrupt test said so. A
// PictureFileError like any other refusal, so that a front end that does not look for it still
// reports the file; the reason says what was under way ("stopped while decoding").
class PictureDecodeInterrupted : public PictureFileError {
public:
    explicit PictureDecodeInterrupted(const QString& file,
                                      const QString& reason = QStringLiteral("stopped while "
                                                                             "decoding"))
        : PictureFileError(file, reason) {}
};

// Sets the test the decoders ask (an empty function for none, the default). Any thread.
void SetDecodeInterrupt(std::function<bool()> test);

// What the test says now; false when none is set. Any thread.
bool DecodeInterrupted();

} // namespace pictomill
