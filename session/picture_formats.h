// SPDX-License-Identifier: Apache-2.0
#pragma once
// The picture formats the program reads and writes, in one table that every front door reads:
// the renderer's help and messages, Python's checks, Dask, the batch dialog, the window's open
// and save dialogs and the desktop entry's MIME types (a test holds that one to this table).
//
// A format is read whatever its file is called (the codec is told by the content); the
// extensions say which files the dialogs offer and a drop accepts, and in which format a file
// of that name is written.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace pictomill {

// The formats a drawing is written in, each as a save writes it.
enum class TOutputFormat { Jpeg, Png, Webp, Tiff };

// What of a photograph's description a format carries into its drawing.
struct TMetadataCarried {
    bool Exif = false;
    bool Xmp = false;
    bool ColourProfile = false; // the sRGB tag of a photograph converted from another space
};

struct TPictureFormat {
    QString Title;          // "JPEG", as a dialog's filter names it
    QStringList Extensions; // lower case, without the dot; the first is the one written
    QByteArray Codec;       // the reader's name ("jpeg"), as PictureFormatOf gives it
    QString MimeType;       // "image/jpeg"
    // A file named with one of the extensions is written in this format by every front door.
    bool Writable = false;
    // Offered for writing (the save dialog, --format, the batch, Python's format=): the formats
    // that keep the photograph's metadata. BMP is written only when a name asks for it, as the
    // window's save dialog always did.
    std::optional<TOutputFormat> Output;
    // The quality a save takes, lowest..highest; none for a lossless format.
    std::optional<std::pair<int, int>> Quality;
    bool ResolutionStamp = false; // 300 dpi in the file's own density fields
    TMetadataCarried Metadata;
};

// Every format, the written ones first in the order a format menu lists them.
const std::vector<TPictureFormat>& PictureFormats();

// The format a file of this name is read as by its extension (any case), or null.
const TPictureFormat* FormatOfFile(const QString& file);
// The format written to a file of this name, or null when the program writes none by that
// extension (a name without one included): what decides whether an output name is accepted.
const TPictureFormat* WrittenFormatOfFile(const QString& file);
const TPictureFormat& FormatOf(TOutputFormat format);

// Extensions of readable files: jpg, jpeg, png, webp, tif, tiff, bmp, heic, heif, hif, avif.
QStringList ReadableExtensions();
// The extensions of the offered formats, one a format: jpg, png, webp, tif.
QStringList WritableExtensions();
// The offered formats in order.
std::vector<TOutputFormat> OutputFormats();
// MIME types of the readable formats, in the table's order.
QStringList ReadableMimeTypes();

// Whether the name ends in a readable extension (any case, after a dot), as the dialogs and
// drops test it.
bool IsReadablePictureName(const QString& file);

// "JPEG, PNG, WebP, TIFF, BMP, HEIC, HEIF or AVIF": the readable formats, for help texts.
QString ReadableFormatTitlesText();
// ".jpg, .png, .webp or .tif": the offered extensions, for messages.
QString WritableExtensionsText();
// "jpg, png, webp or tif": the offered formats' names, for options that take one.
QString WritableFormatNamesText();
// The sentence that refuses an output name no format is written by.
QString UnknownOutputFormatReason();

// "jpg", "png", "webp" or "tif".
QString OutputSuffix(TOutputFormat format);
// The format by one of its extensions ("jpg", "jpeg", "tiff") or its codec's name, any case.
std::optional<TOutputFormat> OutputFormatNamed(const QString& name);
// The codec's name of the format, as WriteFormatFor gives it: "jpeg", "png", "webp", "tiff".
QByteArray EncoderFormat(TOutputFormat format);

// File dialog filters, one "Images" entry each, as the window's dialogs have always had: the
// open dialog's offers every readable picture, the save dialog's every offered format, JPEG
// (the default extension) first.
QString OpenDialogFilter();
QString SaveDialogFilter();

} // namespace pictomill
