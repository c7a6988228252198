// SPDX-License-Identifier: Apache-2.0
#pragma once
// Quiet decoding: what Qt's image readers and the codec libraries under them say while a picture
// is decoded ("Premature end of JPEG file", "iCCP: known incorrect sRGB profile", libtiff's notes
// on unknown tags, the errors libpng prints on stderr itself under Qt's reader) is kept for the
// decoding code instead of reaching the user's terminal, so that the program can judge it
// (decoder_message.h) and report a refused file once, in its own words, naming the file.
//
// Messages are caught per thread: a scope on one thread hears only what the decoder on that
// thread says, so pictures may be decoded on several threads at once, and every other message
// of the program still goes where it went before.

#include <QString>
#include <vector>

#include "raster/decoder_message.h"

namespace pictomill {

class TQuietDecoding {
public:
    TQuietDecoding();
    ~TQuietDecoding();
    TQuietDecoding(const TQuietDecoding&) = delete;
    TQuietDecoding& operator=(const TQuietDecoding&) = delete;

    // Everything the decoders said in this scope on this thread, oldest first.
    const std::vector<TDecoderMessage>& Messages() const { return messages_; }

    // The first message that is not harmless, with what it means; a Harmless verdict and no
    // text when every message was.
    struct TProblem {
        TDecoderVerdict verdict = TDecoderVerdict::Harmless;
        QString text;
    };
    TProblem Problem() const;

    // Records a message said on this thread while a scope is open; false when none is open.
    static bool Hear(TDecoderSource source, const QString& text);
    // Whether a scope is open on this thread.
    static bool Listening();

private:
    std::vector<TDecoderMessage> messages_;
    TQuietDecoding* outer_;
};

} // namespace pictomill
