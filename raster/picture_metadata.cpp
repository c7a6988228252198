// SPDX-License-Identifier: Apache-2.0
#include "raster/picture_metadata.h"

#include <exiv2/exiv2.hpp>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <zlib.h>

#include "raster/heif_decoding.h"
#include "raster/xmp_budget.h"

namespace pictomill {

namespace {

// The XMP toolkit under exiv2 keeps global state: it is set up once, before any thread uses it,
// and then guarded by a lock of ours, as exiv2 asks of programs that read metadata on several
// threads (the batch). exiv2's own warnings about odd files are not for the user's terminal:
// metadata that cannot be read is simply not kept.
std::mutex XmpMutex;

void LockXmp(void* mutex, bool lock) {
    if (lock)
        static_cast<std::mutex*>(mutex)->lock();
    else
        static_cast<std::mutex*>(mutex)->unlock();
}

void SetUpExiv2() {
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize(LockXmp, &XmpMutex);
    });
}

// A file's metadata as exiv2 reads it, with the bytes it reads: exiv2 reads them where they
// lie, so they live as long as the image. An XMP packet beyond the budget (xmp_budget.h) is
// taken out before exiv2 sees it.
struct TOpenedFile {
    QByteArray bytes;
    std::unique_ptr<Exiv2::Image> image;
    bool xmpLeftOut = false;
};

TOpenedFile OpenBytes(const QByteArray& bytes) {
    SetUpExiv2();
    TOpenedFile file;
    file.bytes = WithoutCostlyXmp(bytes, &file.xmpLeftOut);
    file.image.reset(
        Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(file.bytes.constData()),
                                  long(file.bytes.size()))
            .release());
    file.image->readMetadata();
    return file;
}

// Tags of the first directory that describe the stored pixels, not the scene: their size and
// layout, their orientation, their colour profile and the data embedded beside them. The
// drawing's own encoder and stamps say all of that anew.
constexpr std::string_view PixelTags[] = {
    "NewSubfileType",
    "SubfileType",
    "ImageWidth",
    "ImageLength",
    "BitsPerSample",
    "Compression",
    "PhotometricInterpretation",
    "FillOrder",
    "StripOffsets",
    "Orientation",
    "SamplesPerPixel",
    "RowsPerStrip",
    "StripByteCounts",
    "XResolution",
    "YResolution",
    "PlanarConfiguration",
    "ResolutionUnit",
    "TransferFunction",
    "Predictor",
    "WhitePoint",
    "PrimaryChromaticities",
    "ColorMap",
    "TileWidth",
    "TileLength",
    "TileOffsets",
    "TileByteCounts",
    "SubIFDs",
    "ExtraSamples",
    "SampleFormat",
    "JPEGTables",
    "JPEGProc",
    "JPEGInterchangeFormat",
    "JPEGInterchangeFormatLength",
    "YCbCrCoefficients",
    "YCbCrSubSampling",
    "YCbCrPositioning",
    "ReferenceBlackWhite",
    "XMLPacket",
    "IPTCNAA",
    "ImageResources",
    "InterColorProfile",
};
constexpr std::string_view PixelSizeTags[] = {"PixelXDimension", "PixelYDimension"};

template <std::size_t N>
bool Contains(const std::string_view (&names)[N], const std::string& name) {
    for (std::string_view known : names)
        if (known == name)
            return true;
    return false;
}

bool DescribesOldPixels(const Exiv2::Exifdatum& datum) {
    const std::string group = datum.groupName();
    if (group == "Image")
        return Contains(PixelTags, datum.tagName());
    if (group == "Photo")
        return Contains(PixelSizeTags, datum.tagName());
    // The thumbnail, and the further pictures of a TIFF or raw file.
    return group == "Thumbnail" || group.rfind("SubImage", 0) == 0 ||
           group.rfind("SubThumb", 0) == 0 || group.rfind("Image", 0) == 0;
}

constexpr std::string_view XmpPixelKeys[] = {
    "Xmp.tiff.Orientation",
    "Xmp.tiff.ImageWidth",
    "Xmp.tiff.ImageLength",
    "Xmp.exif.PixelXDimension",
    "Xmp.exif.PixelYDimension",
    "Xmp.tiff.XResolution",
    "Xmp.tiff.YResolution",
    "Xmp.tiff.ResolutionUnit",
    "Xmp.tiff.BitsPerSample",
    "Xmp.tiff.Compression",
    "Xmp.tiff.PhotometricInterpretation",
    "Xmp.tiff.SamplesPerPixel",
    "Xmp.tiff.PlanarConfiguration",
    "Xmp.tiff.YCbCrSubSampling",
    "Xmp.tiff.YCbCrPositioning",
    "Xmp.tiff.NativeDigest",
    "Xmp.exif.NativeDigest",
    "Xmp.photoshop.ICCProfile",
};

bool XmpDescribesOldPixels(const Exiv2::Xmpdatum& datum) {
    const std::string key = datum.key();
    return Contains(XmpPixelKeys, key) || key.rfind("Xmp.xmp.Thumbnails", 0) == 0;
}

// The colour space tags say sRGB once the pixels are sRGB; absent ones stay absent.
template <typename Data, typename Key> void MarkSRgb(Data& data, const char* name) {
    if (data.findKey(Key(name)) != data.end())
        data[name] = uint16_t(1);
}

QByteArray SceneExif(Exiv2::ExifData exif, bool colourConverted) {
    if (exif.empty())
        return {};
    Exiv2::ExifThumb(exif).erase();
    for (auto it = exif.begin(); it != exif.end();)
        it = DescribesOldPixels(*it) ? exif.erase(it) : std::next(it);
    if (colourConverted)
        MarkSRgb<Exiv2::ExifData, Exiv2::ExifKey>(exif, "Exif.Photo.ColorSpace");
    if (exif.empty())
        return {};
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
    return QByteArray(reinterpret_cast<const char*>(blob.data()), qsizetype(blob.size()));
}

QByteArray SceneXmp(Exiv2::XmpData xmp, bool colourConverted) {
    if (xmp.empty())
        return {};
    for (auto it = xmp.begin(); it != xmp.end();)
        it = XmpDescribesOldPixels(*it) ? xmp.erase(it) : std::next(it);
    if (colourConverted && xmp.findKey(Exiv2::XmpKey("Xmp.exif.ColorSpace")) != xmp.end())
        xmp["Xmp.exif.ColorSpace"] = "1";
    std::string packet;
    if (xmp.empty() || Exiv2::XmpParser::encode(packet, xmp) != 0)
        return {};
    return QByteArray::fromStdString(packet);
}

// Every drawing is stamped 300 dots per inch; EXIF says so too, or it would contradict the
// file's own density fields.
void StampResolution(Exiv2::ExifData& exif) {
    exif["Exif.Image.XResolution"] = Exiv2::URational(300, 1);
    exif["Exif.Image.YResolution"] = Exiv2::URational(300, 1);
    exif["Exif.Image.ResolutionUnit"] = uint16_t(2); // inches
}

QByteArray BytesOf(Exiv2::BasicIo& io) {
    io.open();
    io.seek(0, Exiv2::BasicIo::beg);
    const Exiv2::DataBuf data = io.read(io.size());
    io.close();
    return QByteArray(reinterpret_cast<const char*>(data.pData_), qsizetype(data.size_));
}

QByteArray EncodedExif(const Exiv2::ExifData& exif) {
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
    return QByteArray(reinterpret_cast<const char*>(blob.data()), qsizetype(blob.size()));
}

// A PNG with an eXIf chunk of this EXIF right after its header (it must come before the
// pixels). exiv2 would write a PNG's EXIF as hex text in a compressed chunk, which it cannot
// read back once the EXIF passes about 64 KB (it refuses to inflate text beyond 128 KB); it
// reads an eXIf chunk of any size.
QByteArray WithPngExif(const QByteArray& png, const QByteArray& exif) {
    constexpr qsizetype AfterHeader = 8 + 12 + 13; // signature, then IHDR's 13 bytes
    if (png.size() < AfterHeader || png.mid(12, 4) != "IHDR")
        return png;
    const QByteArray typeAndData = "eXIf" + exif;
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(typeAndData.constData()),
                                      uInt(typeAndData.size())));
    auto bigEndian = [](quint32 word) {
        QByteArray bytes(4, '\0');
        for (int k = 0; k < 4; ++k)
            bytes[k] = char(word >> (24 - 8 * k));
        return bytes;
    };
    return png.left(AfterHeader) + bigEndian(quint32(exif.size())) + typeAndData + bigEndian(crc) +
           png.mid(AfterHeader);
}

QByteArray Written(const QByteArray& picture, const QByteArray& format,
                   const TPictureMetadata& metadata) {
    const TOpenedFile file = OpenBytes(picture);
    Exiv2::Image* image = file.image.get();
    Exiv2::ExifData exif;
    if (!metadata.Exif.isEmpty()) {
        Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(metadata.Exif.data()),
                                  uint32_t(metadata.Exif.size()));
        StampResolution(exif);
    }
    const bool exifAsChunk = format == "png";
    bool toWrite = false;
    if (!exif.empty() && !exifAsChunk) {
        image->setExifData(exif);
        toWrite = true;
    }
    if (!metadata.Xmp.isEmpty() && XmpWithinBudget(metadata.Xmp.toStdString())) {
        Exiv2::XmpData xmp;
        if (Exiv2::XmpParser::decode(xmp, metadata.Xmp.toStdString()) == 0) {
            image->setXmpData(xmp);
            toWrite = true;
        }
    }
    QByteArray written = picture;
    if (toWrite) {
        image->writeMetadata();
        written = BytesOf(image->io());
    }
    if (!exif.empty() && exifAsChunk)
        written = WithPngExif(written, EncodedExif(exif));
    return written;
}

bool IsLocation(const Exiv2::Exifdatum& datum) {
    return datum.groupName() == "GPSInfo" || datum.key() == "Exif.Image.GPSTag";
}

bool IsLocation(const Exiv2::Xmpdatum& datum) {
    return datum.key().rfind("Xmp.exif.GPS", 0) == 0;
}

// The EXIF block written again without its GPS directory. exiv2 lays the first directory out
// anew, so the pointer to the GPS directory (tag 0x8825) goes with it instead of being left
// pointing at nothing.
QByteArray ExifWithoutLocation(const QByteArray& block) {
    if (block.isEmpty())
        return block;
    Exiv2::ExifData exif;
    Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(block.constData()),
                              uint32_t(block.size()));
    const auto before = exif.count();
    for (auto it = exif.begin(); it != exif.end();)
        it = IsLocation(*it) ? exif.erase(it) : std::next(it);
    if (exif.count() == before)
        return block;
    return exif.empty() ? QByteArray() : EncodedExif(exif);
}

QByteArray XmpWithoutLocation(const QByteArray& packet) {
    if (packet.isEmpty())
        return packet;
    Exiv2::XmpData xmp;
    if (Exiv2::XmpParser::decode(xmp, packet.toStdString()) != 0)
        return {};
    const auto before = xmp.count();
    for (auto it = xmp.begin(); it != xmp.end();)
        it = IsLocation(*it) ? xmp.erase(it) : std::next(it);
    if (xmp.count() == before)
        return packet;
    std::string written;
    if (xmp.empty() || Exiv2::XmpParser::encode(written, xmp) != 0)
        return {};
    return QByteArray::fromStdString(written);
}

TOrientation OrientationOf(const Exiv2::ExifData& exif) {
    const auto orientation = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    if (orientation == exif.end() || orientation->count() == 0)
        return TOrientation::Upright;
    return OrientationFromTag(orientation->toLong());
}

TPictureMetadata MetadataOf(const TOpenedFile& file) {
    Exiv2::Image& image = *file.image;
    TPictureMetadata metadata;
    metadata.XmpLeftOut = file.xmpLeftOut;
    metadata.ColourProfile = image.iccProfileDefined();
    metadata.Orientation = OrientationOf(image.exifData());
    metadata.Exif = SceneExif(image.exifData(), metadata.ColourProfile);
    metadata.Xmp = SceneXmp(image.xmpData(), metadata.ColourProfile);
    return metadata;
}

// A HEIF file's metadata, from the blocks libheif finds beside its primary picture: exiv2 does
// not read HEIF itself. The orientation stays upright: libheif turns the picture as its boxes
// say while decoding, and the EXIF tag of a phone's photograph repeats that turn.
TPictureMetadata HeifMetadataOf(const QByteArray& bytes) {
    SetUpExiv2();
    const THeifDescription description = ReadHeifDescription(bytes);
    TPictureMetadata metadata;
    metadata.ColourProfile = description.ColourConverted;
    if (!description.Exif.isEmpty()) {
        Exiv2::ExifData exif;
        Exiv2::ExifParser::decode(exif,
                                  reinterpret_cast<const Exiv2::byte*>(description.Exif.data()),
                                  uint32_t(description.Exif.size()));
        metadata.Exif = SceneExif(exif, metadata.ColourProfile);
    }
    const std::string packet = description.Xmp.toStdString();
    if (!packet.empty() && !XmpWithinBudget(packet)) {
        metadata.XmpLeftOut = true;
    } else if (!packet.empty()) {
        Exiv2::XmpData xmp;
        if (Exiv2::XmpParser::decode(xmp, packet) == 0)
            metadata.Xmp = SceneXmp(xmp, metadata.ColourProfile);
    }
    return metadata;
}

} // namespace

QString MetadataNote(const QString& file, const TPictureMetadata& metadata) {
    if (!metadata.XmpLeftOut)
        return QString();
    return QStringLiteral("%1: its XMP metadata is too costly to read and was left out; the "
                          "drawing goes without it")
        .arg(file);
}

// Metadata that cannot be read (not a format exiv2 knows, or a block it cannot parse) is taken
// as none, here and below: the picture's pixels may well be sound.
TPictureMetadata ReadPictureMetadata(const QByteArray& bytes) {
    try {
        if (!HeifFormatOf(bytes).isEmpty())
            return HeifMetadataOf(bytes);
        return MetadataOf(OpenBytes(bytes));
    } catch (const std::exception&) {
        return {};
    }
}

TOrientation ReadOrientation(const QByteArray& bytes) {
    if (!HeifFormatOf(bytes).isEmpty())
        return TOrientation::Upright; // turned while decoded, as HeifMetadataOf says
    try {
        return OrientationOf(OpenBytes(bytes).image->exifData());
    } catch (const std::exception&) {
        return TOrientation::Upright;
    }
}

TPictureMetadata WithoutLocation(const TPictureMetadata& metadata) {
    SetUpExiv2();
    TPictureMetadata stripped = metadata;
    try {
        stripped.Exif = ExifWithoutLocation(metadata.Exif);
    } catch (const std::exception&) {
        stripped.Exif.clear();
    }
    try {
        stripped.Xmp = XmpWithoutLocation(metadata.Xmp);
    } catch (const std::exception&) {
        stripped.Xmp.clear();
    }
    return stripped;
}

QByteArray WithMetadata(const QByteArray& picture, const QByteArray& format,
                        const TPictureMetadata& metadata) {
    const bool holdsMetadata =
        format == "jpeg" || format == "png" || format == "webp" || format == "tiff";
    if ((metadata.Exif.isEmpty() && metadata.Xmp.isEmpty()) || !holdsMetadata)
        return picture;
    // What does not fit is left out, the XMP first (a JPEG segment holds 64 KB, and a packet
    // grows when it is written again): the EXIF holds the camera, the date and the place.
    TPictureMetadata exifOnly = metadata, xmpOnly = metadata;
    exifOnly.Xmp.clear();
    xmpOnly.Exif.clear();
    for (const TPictureMetadata* attempt :
         {&metadata, &std::as_const(exifOnly), &std::as_const(xmpOnly)}) {
        if (attempt->Exif.isEmpty() && attempt->Xmp.isEmpty())
            continue;
        try {
            return Written(picture, format, *attempt);
        } catch (const std::exception&) {
        }
    }
    return picture; // the drawing matters more than its captions
}

} // namespace pictomill
