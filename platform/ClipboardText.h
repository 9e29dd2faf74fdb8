#pragma once

#include <QByteArrayView>
#include <string>
#include <string_view>

class QMimeData;

// The clipboard's text as UTF-8 bytes, shared with the clipboard where it holds them so.
QByteArray ClipboardUtf8(const QMimeData& data);

// Appends UTF-8 text in the ANSI code page, piece by piece, so that a long text
// never stands in memory as UTF-16 whole. Returns the characters appended.
std::size_t AppendAnsiFromUtf8(std::string& out, QByteArrayView utf8);

// ANSI bytes as clipboard data, held as UTF-8 (one byte a character for ASCII).
QMimeData* ClipboardDataOf(std::string_view bytes);
