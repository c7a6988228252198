// SPDX-License-Identifier: Apache-2.0
#pragma once
// Decoding a picture larger than the decoded-size limit straight to its decoded size. The
// decoder gives rows one at a time and each is shrunk as it comes (row_reducer.h), so a
// 20000 x 20000 PNG opens at 8192 x 8192 in little more than the memory of the result, where
// decoding it whole first would take 1.6 GB.
//
// PNG (not interlaced: an interlaced picture's rows come complete only in its last pass), JPEG
// (libjpeg first shrinks by a whole factor of eight while decoding) and TIFF (rows read in
// order, or the RGBA reader a band of strips or tiles at a time) are decoded so; any other
// picture is left to Qt's readers. What the libraries say goes to the TQuietDecoding in scope.

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace pictomill {

enum class TScaledDecoder { None, Png, Jpeg, Tiff };

// The decoder that shrinks this picture as it decodes, or None. Reads headers only.
TScaledDecoder ScaledDecoderFor(const QByteArray& bytes);

// Decodes into `out`, an image of the picture's decoded size in Format_ARGB32_Premultiplied,
// and sets its colour space from the file's profile. False when decoding failed (the decoder's
// messages say why) or was interrupted (decode_interrupt.h), which it checks row by row.
bool DecodeScaled(TScaledDecoder decoder, const QByteArray& bytes, QImage& out);

} // namespace pictomill
