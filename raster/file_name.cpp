// SPDX-License-Identifier: Apache-2.0
#include "raster/file_name.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace pictomill {

namespace {

constexpr char16_t FirstEscape = 0xDC80; // stands for the byte 0x80
constexpr char16_t LastEscape = 0xDCFF;  // for 0xFF; bytes below 0x80 are always valid UTF-8

// Whether text[at] is an escaped byte: a low surrogate of the escapes' range that is not the
// second half of a pair (U+10080 is the pair D800 DC80).
bool IsEscape(const QString& text, qsizetype at) {
    const char16_t unit = text[at].unicode();
    return unit >= FirstEscape && unit <= LastEscape &&
           (at == 0 || !QChar::isHighSurrogate(text[at - 1].unicode()));
}

// The length of the valid UTF-8 sequence at `at`, or 0 when the byte there starts none: an
// unexpected continuation byte, a sequence cut short, an overlong form, an encoded surrogate, or
// a code point past U+10FFFF.
int ValidSequenceAt(const QByteArray& bytes, qsizetype at) {
    const auto byte = [&](qsizetype k) { return quint8(bytes[at + k]); };
    const quint8 lead = byte(0);
    if (lead < 0x80)
        return 1;
    int length = 0;
    char32_t point = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, point = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, point = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, point = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80)
            return 0;
        point = (point << 6) | (byte(k) & 0x3F);
    }
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QString FileNameFromBytes(const QByteArray& bytes) {
    QString name;
    name.reserve(bytes.size());
    qsizetype run = 0; // the start of the valid bytes not yet decoded
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (const int length = ValidSequenceAt(bytes, at); length > 0) {
            at += length;
            continue;
        }
        name += QString::fromUtf8(bytes.constData() + run, at - run);
        name += QChar(char16_t(FirstEscape + quint8(bytes[at]) - 0x80));
        run = ++at;
    }
    name += QString::fromUtf8(bytes.constData() + run, at - run);
    return name;
}

QByteArray FileNameBytes(const QString& name) {
    if (!HasUndecodableBytes(name))
        return name.toUtf8();
    QByteArray bytes;
    qsizetype run = 0;
    for (qsizetype at = 0; at < name.size(); ++at) {
        if (!IsEscape(name, at))
            continue;
        bytes += QStringView(name).mid(run, at - run).toUtf8();
        bytes += char(name[at].unicode() - FirstEscape + 0x80);
        run = at + 1;
    }
    bytes += QStringView(name).mid(run).toUtf8();
    return bytes;
}

bool HasUndecodableBytes(const QString& name) {
    for (qsizetype at = 0; at < name.size(); ++at)
        if (IsEscape(name, at))
            return true;
    return false;
}

QString PrintableText(const QString& text) {
    if (!HasUndecodableBytes(text))
        return text;
    QString printable;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (IsEscape(text, at))
            printable += QStringLiteral("\\x%1").arg(text[at].unicode() - FirstEscape + 0x80, 2, 16,
                                                     QLatin1Char('0'));
        else
            printable += text[at];
    }
    return printable;
}

bool StatFileName(const QString& name, struct stat& status) {
    return !name.isEmpty() && ::stat(FileNameBytes(name).constData(), &status) == 0;
}

bool FileNameExists(const QString& name) {
    struct stat status {};
    return StatFileName(name, status);
}

bool FileNameIsFolder(const QString& name) {
    struct stat status {};
    return StatFileName(name, status) && S_ISDIR(status.st_mode);
}

bool MakeFolderPath(const QString& name) {
    const QByteArray path = FileNameBytes(name);
    for (qsizetype slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1))
        ::mkdir(path.left(slash).constData(), 0777); // an existing one is no failure
    ::mkdir(path.constData(), 0777);
    return FileNameIsFolder(name);
}

QString AbsoluteFileName(const QString& name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(name);
    // The working folder by its bytes too: it may itself have a name that is not UTF-8.
    char* folder = ::getcwd(nullptr, 0);
    if (!folder)
        return QDir::cleanPath(QDir::currentPath() + QLatin1Char('/') + name);
    const QString absolute = FileNameFromBytes(QByteArray(folder)) + QLatin1Char('/') + name;
    std::free(folder);
    return QDir::cleanPath(absolute);
}

bool OpenFileName(QFile& file, const QString& name) {
    const int fd = ::open(FileNameBytes(name).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
}

} // namespace pictomill
