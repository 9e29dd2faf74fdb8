#pragma once

#include <QtGlobal>
#include <string_view>

// QLineEdit's word moves (QTextLayout's SkipWords) over a text in the ANSI code page, one
// character a byte; a position outside the text is given back as it is.
qsizetype NextWord(std::string_view text, qsizetype from);
qsizetype PreviousWord(std::string_view text, qsizetype from);
