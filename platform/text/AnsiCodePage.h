#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

// The system's ANSI code page here is Windows-1252. Both directions cover all
// 256 bytes, so bytes decoded and encoded again come back unchanged; a
// character outside the code page encodes as "?".
QString DecodeAnsi(std::string_view bytes);
std::string EncodeAnsi(const QString& text);

// The most bytes a long text is converted in at once, so that it never stands in memory as
// UTF-16 whole.
inline constexpr qsizetype AnsiPieceBytes = qsizetype{64} << 10;

// Appends UTF-8 text in the ANSI code page, AnsiPieceBytes at a time. Returns the characters
// appended.
std::size_t AppendAnsiFromUtf8(std::string& out, QByteArrayView utf8);

// Offsets in characters as the code page counts them, one a byte: a UTF-16 surrogate pair (a
// character outside the code page) is one. The characters before a UTF-16 position, and the
// UTF-16 position of a character.
qsizetype CharactersBefore(QStringView units, qsizetype position);
qsizetype UnitOf(QStringView units, qsizetype character);
