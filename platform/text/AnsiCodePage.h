#pragma once

#include <QString>
#include <string>
#include <string_view>

// The system's ANSI code page here is Windows-1252. Both directions cover all
// 256 bytes, so bytes decoded and encoded again come back unchanged; a
// character outside the code page encodes as "?".
QString DecodeAnsi(std::string_view bytes);
std::string EncodeAnsi(const QString& text);
