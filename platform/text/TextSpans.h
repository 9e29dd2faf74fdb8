#pragma once

#include <QStringView>

// How a screen reader walks a single line of text.
enum class TextUnit {
    Character, // one UTF-16 code unit
    Word,      // a run of letters and digits, of white space, or of other characters
    Line,      // the whole text: a box or a label holds one line, and a mask is no prose
};

enum class TextSide { Before, At, After };

// A piece of text by offsets: start inclusive, end exclusive; both -1 for none.
struct TextSpan {
    int start = -1;
    int end = -1;
    friend bool operator==(TextSpan, TextSpan) = default;
};

// The span of unit at offset in text, or the one just before or after it. Offsets run from 0 to
// text.size(); -1 stands for the end, as assistive technology uses it. At the end there is no
// character, a word or a line is the last one, and the span before is the last one. Any other
// offset has no span. Time linear in the span's neighbourhood, at most in the text.
TextSpan FindTextSpan(QStringView text, int offset, TextUnit unit, TextSide side);
