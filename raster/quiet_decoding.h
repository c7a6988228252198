#pragma once
// Quiet decoding: what Qt's image readers and the codec libraries under them say while a picture
// is decoded ("Premature end of JPEG file", "iCCP: known incorrect sRGB profile", libtiff's notes
// on unknown tags) is kept for the decoding code instead of reaching the user's terminal, so
// that the program can judge it and report a damaged file once, in its own words, naming the
// file.
//
// Messages are caught per thread: a scope on one thread hears only what the decoder on that
// thread says, so pictures may be decoded on several threads at once, and every other message
// of the program still goes where it went before.

#include <QString>
#include <QStringList>

namespace pictomill {

class TQuietDecoding {
public:
    TQuietDecoding();
    ~TQuietDecoding();
    TQuietDecoding(const TQuietDecoding&) = delete;
    TQuietDecoding& operator=(const TQuietDecoding&) = delete;

    // Everything the decoders said in this scope on this thread, oldest first.
    const QStringList& Messages() const { return messages_; }

    // The first message that says the picture's data is missing or corrupt, or an empty string.
    // Notes that leave every pixel intact ("extraneous bytes before marker", colour-profile
    // complaints, unknown tags) are not damage.
    QString Damage() const;

    // What the decoders said last, for a reader that failed without a reason of its own.
    QString LastMessage() const { return messages_.isEmpty() ? QString() : messages_.last(); }

    // Records a message said on this thread while a scope is open; false when none is open.
    static bool Hear(const QString& message);

private:
    QStringList messages_;
    TQuietDecoding* outer_;
};

} // namespace pictomill
