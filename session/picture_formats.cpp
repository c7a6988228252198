// SPDX-License-Identifier: Apache-2.0
#include "session/picture_formats.h"

#include <QFileInfo>

namespace pictomill {

namespace {

// Answers which picture formats are read and written from one constant table. Lookups by file
// name, output format or typed name walk the rows in order and take the first match, while the
// lists, help texts and dialog filters are collected from the same rows, so a change to a row
// reaches them too. Readable means having a row; offered for writing means having an Output, which
// is narrower than Writable, since BMP is writable but not offered.
constexpr std::pair<int, int> EncoderQuality{0, 100};
constexpr TMetadataCarried Everything{true, true, true};

// The values are positional and must follow the field order of TPictureFormat: after the MIME type
// come Writable, Output, Quality, ResolutionStamp and Metadata. Row order matters too: the lists,
// texts and filters keep it, and a lookup by name stops at the first match, so an extension
// belongs in one row only.
std::vector<TPictureFormat> MakeTable() {
    return {
        {QStringLiteral("JPEG"),
         {QStringLiteral("jpg"), QStringLiteral("jpeg")},
         "jpeg",
         QStringLiteral("image/jpeg"),
         true,
         TOutputFormat::Jpeg,
         EncoderQuality,
         true,
         Everything},
        {QStringLiteral("PNG"),
         {QStringLiteral("png")},
         "png",
         QStringLiteral("image/png"),
         true,
         TOutputFormat::Png,
         std::nullopt,
         true,
         Everything},
        // WebP has no density field of its own: no resolution stamp.
        {QStringLiteral("WebP"),
         {QStringLiteral("webp")},
         "webp",
         QStringLiteral("image/webp"),
         true,
         TOutputFormat::Webp,
         EncoderQuality,
         false,
         Everything},
        // Written with deflate compression by the program's own writer.
        {QStringLiteral("TIFF"),
         {QStringLiteral("tif"), QStringLiteral("tiff")},
         "tiff",
         QStringLiteral("image/tiff"),
         true,
         TOutputFormat::Tiff,
         std::nullopt,
         true,
         Everything},
        {QStringLiteral("BMP"),
         {QStringLiteral("bmp")},
         "bmp",
         QStringLiteral("image/bmp"),
         true,
         std::nullopt,
         std::nullopt,
         false,
         {}},
        // Photographs from phones and cameras, read through libheif and never written. HEIC
        // and HEIF are one container with two names (and MIME types) in use.
        {QStringLiteral("HEIC"),
         {QStringLiteral("heic")},
         "heif",
         QStringLiteral("image/heic"),
         false,
         std::nullopt,
         std::nullopt,
         false,
         {}},
        {QStringLiteral("HEIF"),
         {QStringLiteral("heif"), QStringLiteral("hif")},
         "heif",
         QStringLiteral("image/heif"),
         false,
         std::nullopt,
         std::nullopt,
         false,
         {}},
        {QStringLiteral("AVIF"),
         {QStringLiteral("avif")},
         "avif",
         QStringLiteral("image/avif"),
         false,
         std::nullopt,
         std::nullopt,
         false,
         {}},
    };
}

// "a, b, c or d".
QString Listed(const QStringList& items) {
    // No items give an empty text and a single one stands alone, which also keeps last() off an
    // empty list. Two items give "a or b", without a comma.
    if (items.size() < 2)
        return items.join(QString());
    return QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")) +
           QStringLiteral(" or ") + items.last();
}

// Takes what follows the last dot, lowered to match the table: "Trip.2.JPG" gives "jpg". A name
// without a dot gives an empty suffix, which no row lists.
QString Suffix(const QString& file) {
    return QFileInfo(file).suffix().toLower();
}

// The extensions jpg and png give "Images (*.jpg *.png)", the pattern form Qt's file dialogs
// parse.
QString FilterOf(const QStringList& extensions) {
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    return QStringLiteral("Images (%1)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace

const std::vector<TPictureFormat>& PictureFormats() {
    // Built on the first call and kept until the program ends, so the row pointers and references
    // the lookups hand out stay valid.
    static const std::vector<TPictureFormat> table = MakeTable();
    return table;
}

const TPictureFormat* FormatOfFile(const QString& file) {
    const QString suffix = Suffix(file);
    for (const TPictureFormat& format : PictureFormats())
        if (format.Extensions.contains(suffix))
            return &format;
    return nullptr;
}

const TPictureFormat* WrittenFormatOfFile(const QString& file) {
    const TPictureFormat* format = FormatOfFile(file);
    // A format that is only read, such as HEIC, counts as none here, while "a.bmp" passes although
    // BMP has no Output.
    return format && format->Writable ? format : nullptr;
}

const TPictureFormat& FormatOf(TOutputFormat output) {
    // An empty Output never equals a given format, so BMP and the read-only rows are passed over.
    for (const TPictureFormat& format : PictureFormats())
        if (format.Output == output)
            return format;
    return PictureFormats().front(); // every TOutputFormat has its row
}

QStringList ReadableExtensions() {
    QStringList extensions;
    for (const TPictureFormat& format : PictureFormats())
        extensions << format.Extensions;
    return extensions;
}

QStringList WritableExtensions() {
    QStringList extensions;
    // Goes through the offered formats, not the Writable ones, so bmp is left out and TIFF
    // contributes tif alone.
    for (TOutputFormat format : OutputFormats())
        extensions << OutputSuffix(format);
    return extensions;
}

std::vector<TOutputFormat> OutputFormats() {
    std::vector<TOutputFormat> formats;
    for (const TPictureFormat& format : PictureFormats())
        if (format.Output)
            formats.push_back(*format.Output);
    return formats;
}

QStringList ReadableMimeTypes() {
    QStringList types;
    for (const TPictureFormat& format : PictureFormats())
        types << format.MimeType;
    return types;
}

bool IsReadablePictureName(const QString& file) {
    return FormatOfFile(file) != nullptr;
}

QString ReadableFormatTitlesText() {
    QStringList titles;
    for (const TPictureFormat& format : PictureFormats())
        titles << format.Title;
    return Listed(titles);
}

QString WritableExtensionsText() {
    QStringList dotted;
    for (const QString& extension : WritableExtensions())
        dotted << QLatin1Char('.') + extension;
    return Listed(dotted);
}

QString WritableFormatNamesText() {
    return Listed(WritableExtensions());
}

QString UnknownOutputFormatReason() {
    return QStringLiteral("no picture format is known for this name; use %1")
        .arg(WritableExtensionsText());
}

QString OutputSuffix(TOutputFormat format) {
    return FormatOf(format).Extensions.front();
}

std::optional<TOutputFormat> OutputFormatNamed(const QString& name) {
    const QString lower = name.toLower();
    // Rows without an Output are skipped before their names are compared, so "bmp" and "heic" give
    // no format, while "JPG" gives Jpeg.
    for (const TPictureFormat& format : PictureFormats())
        if (format.Output &&
            (format.Extensions.contains(lower) || QLatin1String(format.Codec) == lower))
            return format.Output;
    return std::nullopt;
}

QByteArray EncoderFormat(TOutputFormat format) {
    return FormatOf(format).Codec;
}

QString OpenDialogFilter() {
    return FilterOf(ReadableExtensions());
}

QString SaveDialogFilter() {
    return FilterOf(WritableExtensions());
}

} // namespace pictomill
