#pragma once

#include <QString>
#include <string>
#include <string_view>

// The system's ANSI code page here is Windows-1252. Both directions cover all
// 256 bytes, so bytes written as text read back unchanged; a character outside
// the code page becomes "?".
QString AnsiToText(std::string_view bytes);
std::string TextToAnsi(const QString& text);
