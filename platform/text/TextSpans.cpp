#include "TextSpans.h"

#include <algorithm>
#include <limits>

namespace {

enum class CharacterClass { WordCharacter, Space, Other };

CharacterClass ClassOf(QChar c) {
    if (c.isLetterOrNumber())
        return CharacterClass::WordCharacter;
    if (c.isSpace())
        return CharacterClass::Space;
    return CharacterClass::Other;
}

// The span of unit holding the character at index, 0 <= index < size.
TextSpan SpanHolding(QStringView text, qsizetype index, TextUnit unit) {
    const qsizetype size = text.size();
    switch (unit) {
    case TextUnit::Character:
        return {static_cast<int>(index), static_cast<int>(index + 1)};
    case TextUnit::Word: {
        const CharacterClass kind = ClassOf(text[index]);
        qsizetype start = index;
        while (start > 0 && ClassOf(text[start - 1]) == kind)
            --start;
        qsizetype end = index + 1;
        while (end < size && ClassOf(text[end]) == kind)
            ++end;
        return {static_cast<int>(start), static_cast<int>(end)};
    }
    case TextUnit::Line:
        break;
    }
    return {0, static_cast<int>(size)};
}

} // namespace

TextSpan FindTextSpan(QStringView text, int offset, TextUnit unit, TextSide side) {
    // Offsets are ints on the bus; a longer text is read as far as they reach.
    const qsizetype size = std::min<qsizetype>(text.size(), std::numeric_limits<int>::max() - 1);
    text = text.first(size);
    if (offset == -1)
        offset = static_cast<int>(size);
    if (offset < 0 || offset > size || size == 0)
        return {};
    if (offset == size) {
        // At the end: the span before is the last one, and a word or line ends there too.
        if (side == TextSide::After || (side == TextSide::At && unit == TextUnit::Character))
            return {};
        return SpanHolding(text, size - 1, unit);
    }
    const TextSpan at = SpanHolding(text, offset, unit);
    switch (side) {
    case TextSide::At:
        return at;
    case TextSide::Before:
        return at.start > 0 ? SpanHolding(text, at.start - 1, unit) : TextSpan{};
    case TextSide::After:
        break;
    }
    return at.end < size ? SpanHolding(text, at.end, unit) : TextSpan{};
}
