// SPDX-License-Identifier: Apache-2.0
#pragma once
// File names as the file system holds them. A name is bytes, and need not be UTF-8: a photograph
// copied from an old camera card or an archive may be called "caf\xe9.jpg" (Latin-1). Qt holds
// names as text and turns such bytes into U+FFFD, after which the name names nothing.
//
// Here a name travels as a QString in which every byte that is not part of valid UTF-8 is one
// lone low surrogate, U+DC80 + the byte (as Python's "surrogateescape" does); valid UTF-8 reads
// as itself, so every ordinary name is the QString Qt would give. Whatever reaches the file
// system takes the bytes back through FileNameBytes, never through Qt's encoding, and a
// message shows the undecodable bytes escaped ("caf\xe9.jpg").
//
// Every function here is pure text and may be called from any thread.

#include <QByteArray>
#include <QString>

class QFile;
#include <sys/stat.h>

namespace pictomill {

// The name the file system's bytes spell, undecodable bytes kept as escapes.
QString FileNameFromBytes(const QByteArray& bytes);

// The bytes a name (from FileNameFromBytes, or any QString) stands for.
QByteArray FileNameBytes(const QString& name);

// Whether the name holds bytes that are not UTF-8, so that only FileNameBytes reaches its file.
bool HasUndecodableBytes(const QString& name);

// The text with each undecodable byte of a name shown as \xHH, for a message on a terminal, in
// a message box or in an exception. Text without such bytes is returned as it is.
QString PrintableText(const QString& text);

// stat() of the name's bytes; false when there is nothing of that name.
bool StatFileName(const QString& name, struct stat& status);

// What a name's bytes say of their file, through links: these stand in for QFileInfo's own,
// which cannot reach a name that is not UTF-8.
bool FileNameExists(const QString& name);
bool FileNameIsFolder(const QString& name);

// Makes the folder `name` and any of its parents that are missing, as QDir::mkpath does, by the
// name's bytes; true when the folder is there.
bool MakeFolderPath(const QString& name);

// The name made absolute against the working folder and cleaned of "." and "..", as
// QFileInfo::absoluteFilePath does, but as text only, so that undecodable bytes are kept.
QString AbsoluteFileName(const QString& name);

// Opens the name's file for reading by its bytes, without waiting on a pipe nobody writes to;
// `file` owns the descriptor from then on. False when it cannot be opened.
bool OpenFileName(QFile& file, const QString& name);

} // namespace pictomill
