#include "TextSpans.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

struct SpanCase {
    const char* name;
    QString text;
    int offset;
    TextUnit unit;
    TextSide side;
    QString found; // the span's text
    int start, end;
};

constexpr TextUnit Char = TextUnit::Character;
constexpr TextUnit Word = TextUnit::Word;
constexpr TextUnit Line = TextUnit::Line;
constexpr TextSide Before = TextSide::Before;
constexpr TextSide At = TextSide::At;
constexpr TextSide After = TextSide::After;

TEST(TextSpansTest, everyOffsetOfEveryUnitHasItsSpanOrNone) {
    const SpanCase cases[] = {
        {"an empty text has no character", "", 0, Char, At, "", -1, -1},
        {"an empty text has no word", "", 0, Word, At, "", -1, -1},
        {"an empty text has no line", "", -1, Line, At, "", -1, -1},
        {"dots are one word", "....", 2, Word, At, "....", 0, 4},
        {"dots have nothing before them", "....", 2, Word, Before, "", -1, -1},
        {"dots have nothing after them", "....", 0, Word, After, "", -1, -1},
        {"a dot is a character", "....", 3, Char, At, ".", 3, 4},
        {"no character at the end of dots", "....", 4, Char, At, "", -1, -1},
        {"the character before the end", "....", 4, Char, Before, ".", 3, 4},
        {"letters between dots are a word", ".aa.", 1, Word, At, "aa", 1, 3},
        {"within the letters", ".aa.", 2, Word, At, "aa", 1, 3},
        {"the dot before the letters", ".aa.", 2, Word, Before, ".", 0, 1},
        {"the dot after the letters", ".aa.", 1, Word, After, ".", 3, 4},
        {"the last dot at the end", ".aa.", 4, Word, At, ".", 3, 4},
        {"the line of a mask", ".aa.", 2, Line, At, ".aa.", 0, 4},
        {"no line before the only one", ".aa.", 2, Line, Before, "", -1, -1},
        {"no line after the only one", ".aa.", 2, Line, After, "", -1, -1},
        {"a number at its end", "20", 2, Word, At, "20", 0, 2},
        {"-1 is the end", "20", -1, Word, At, "20", 0, 2},
        {"the word before the end is the last", "20", 2, Word, Before, "20", 0, 2},
        {"nothing after the end", "20", 2, Word, After, "", -1, -1},
        {"the first digit", "20", 0, Char, At, "2", 0, 1},
        {"the digit after the first", "20", 0, Char, After, "0", 1, 2},
        {"nothing before the start", "20", 0, Char, Before, "", -1, -1},
        {"past the end there is nothing", "20", 3, Word, At, "", -1, -1},
        {"far past the end there is nothing", "20", 1000000, Line, At, "", -1, -1},
        {"before the start there is nothing", "20", -2, Char, At, "", -1, -1},
        {"a single digit", "0", 0, Word, At, "0", 0, 1},
        {"a single digit at its end", "0", 1, Word, At, "0", 0, 1},
        {"a single digit's line at its end", "0", -1, Line, At, "0", 0, 1},
        {"a word", "kaas", 1, Word, At, "kaas", 0, 4},
        {"a letter of a word", "kaas", 1, Char, At, "a", 1, 2},
        {"the word's line", "kaas", 4, Line, At, "kaas", 0, 4},
        {"the first of two words", "a b", 0, Word, At, "a", 0, 1},
        {"the space between two words", "a b", 1, Word, At, " ", 1, 2},
        {"the word after the space", "a b", 1, Word, After, "b", 2, 3},
        {"the word after the first", "a b", 0, Word, After, " ", 1, 2},
        {"the space before the last word", "a b", 2, Word, Before, " ", 1, 2},
        {"the last word at the end", "a b", 3, Word, At, "b", 2, 3},
    };
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TextSpan span = FindTextSpan(c.text, c.offset, c.unit, c.side);
        EXPECT_EQ(span.start, c.start);
        EXPECT_EQ(span.end, c.end);
        if (span.start >= 0) {
            EXPECT_EQ(c.text.mid(span.start, span.end - span.start), c.found);
        }
    }
}

TEST(TextSpansTest, aMillionDotsAnswerAtEveryEdgeForEveryUnit) {
    const int size = 1000000;
    const QString dots(size, '.');
    struct Edge {
        const char* name;
        int offset;
        TextSpan character, word;
    };
    const Edge edges[] = {
        {"-1, the end", -1, {}, {0, size}},
        {"the start", 0, {0, 1}, {0, size}},
        {"the middle", size / 2, {size / 2, size / 2 + 1}, {0, size}},
        {"the last", size - 1, {size - 1, size}, {0, size}},
        {"the end", size, {}, {0, size}},
        {"past the end", size + 1, {}, {}},
    };
    for (const Edge& edge : edges) {
        SCOPED_TRACE(edge.name);
        EXPECT_EQ(FindTextSpan(dots, edge.offset, Char, At), edge.character);
        EXPECT_EQ(FindTextSpan(dots, edge.offset, Word, At), edge.word);
        EXPECT_EQ(FindTextSpan(dots, edge.offset, Line, At), edge.word);
        for (TextSide side : {Before, After})
            EXPECT_EQ(FindTextSpan(dots, edge.offset, Word, side),
                      (side == Before && edge.offset == -1) ||
                              (side == Before && edge.offset == size)
                          ? edge.word
                          : TextSpan{});
    }
}

} // namespace
