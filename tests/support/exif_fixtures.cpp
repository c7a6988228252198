// SPDX-License-Identifier: Apache-2.0
#include "exif_fixtures.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <exiv2/exiv2.hpp>

namespace pictomill::testing {

namespace {

// Puts EXIF and XMP into encoded pictures held in memory and reads them back through exiv2. Each
// function that takes a picture opens its own exiv2 image with Open, which has read the metadata
// already, so a writer adds to what the picture carries. The writers change that image and pass it
// to Written for the new file's bytes; the readers copy their answer out before the image goes.
Exiv2::Image::AutoPtr Open(const QByteArray& picture) {
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(
        reinterpret_cast<const Exiv2::byte*>(picture.constData()), long(picture.size()));
    image->readMetadata();
    return image;
}

QByteArray SmallJpeg() {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(image);
    return bytes;
}

// The picture's bytes once its metadata has been written.
QByteArray Written(Exiv2::Image& image) {
    // The new file goes into the image's own memory io, not the caller's array. open() puts the
    // read position back at the start, so reading io.size() bytes gives the whole file.
    image.writeMetadata();
    Exiv2::BasicIo& io = image.io();
    io.open();
    const Exiv2::DataBuf data = io.read(io.size());
    io.close();
    return QByteArray(reinterpret_cast<const char*>(data.pData_), qsizetype(data.size_));
}

} // namespace

QByteArray WithFields(const QByteArray& picture, const MetadataFields& fields, bool thumbnail) {
    Exiv2::Image::AutoPtr image = Open(picture);
    // These are working copies: fields already in the picture stay unless a key is set again, and
    // nothing reaches the image until the two set calls below.
    Exiv2::ExifData exif = image->exifData();
    Exiv2::XmpData xmp = image->xmpData();
    for (const auto& [key, value] : fields) {
        // rfind from position 0 can match only at the start, so "Xmp.dc.creator" goes to the XMP
        // and "Exif.Image.Model" to the EXIF.
        if (key.rfind("Xmp.", 0) == 0)
            xmp[key] = value;
        else
            exif[key] = value;
    }
    if (thumbnail) {
        const QByteArray jpeg = SmallJpeg();
        // ExifThumb edits exif in place, so this has to come before setExifData hands exif to the
        // image.
        Exiv2::ExifThumb(exif).setJpegThumbnail(
            reinterpret_cast<const Exiv2::byte*>(jpeg.constData()), long(jpeg.size()));
    }
    image->setExifData(exif);
    image->setXmpData(xmp);
    return Written(*image);
}

QByteArray WithXmpPacket(const QByteArray& picture, const std::string& packet) {
    Exiv2::Image::AutoPtr image = Open(picture);
    image->setXmpPacket(packet);
    // Without this flag writeMetadata would build the packet afresh from the parsed XMP properties
    // instead of storing this text.
    image->writeXmpFromPacket(true);
    return Written(*image);
}

std::string XmpPacketOf(int count, bool asArray) {
    std::string packet = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
                         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf="
                         "\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                         "rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                         "xmlns:t=\"http://example.com/t/\">";
    if (asArray)
        packet += "<dc:subject><rdf:Bag>";
    // The number keeps the names distinct: a count of 2 gives properties t:p0 and t:p1, or the
    // items word0 and word1 in one dc:subject bag.
    for (int k = 0; k < count; ++k) {
        const std::string n = std::to_string(k);
        packet += asArray ? "<rdf:li>word" + n + "</rdf:li>" : "<t:p" + n + ">v</t:p" + n + ">";
    }
    if (asArray)
        packet += "</rdf:Bag></dc:subject>";
    return packet + "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
}

MetadataFields FieldsOf(const QByteArray& picture) {
    Exiv2::Image::AutoPtr image = Open(picture);
    MetadataFields fields;
    // A key that occurs twice keeps its last value, as the map holds one per key.
    for (const Exiv2::Exifdatum& datum : image->exifData())
        fields[datum.key()] = datum.toString();
    for (const Exiv2::Xmpdatum& datum : image->xmpData())
        fields[datum.key()] = datum.toString();
    return fields;
}

bool HasThumbnail(const QByteArray& picture) {
    Exiv2::Image::AutoPtr image = Open(picture);
    return Exiv2::ExifThumbC(image->exifData()).copy().size_ > 0;
}

QByteArray ColourProfileOf(const QByteArray& picture) {
    Exiv2::Image::AutoPtr image = Open(picture);
    if (!image->iccProfileDefined())
        return {};
    const Exiv2::DataBuf* profile = image->iccProfile();
    // The profile belongs to the image, which is destroyed on return, so its bytes are copied.
    return QByteArray(reinterpret_cast<const char*>(profile->pData_), qsizetype(profile->size_));
}

} // namespace pictomill::testing
