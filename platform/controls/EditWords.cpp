#include "EditWords.h"

#include "AnsiCodePage.h"

#include <QTextLayout>
#include <array>

namespace {

enum class CharClass : unsigned char { Word, Space, Separator };

// How QLineEdit's word moves see each byte's character, asked of Qt's own layout: the
// word move from the start of "a?a" stops after "a" at a separator, after the
// character at a space, else at the end. QLineEdit lays out control characters as spaces.
const std::array<CharClass, 256>& CharClasses() {
    static const std::array<CharClass, 256> classes = [] {
        std::array<CharClass, 256> table{};
        for (int byte = 0; byte < 256; ++byte) {
            const char b = static_cast<char>(byte);
            QChar c = DecodeAnsi(std::string_view(&b, 1)).front();
            if (c.unicode() < 0x20 && c != u'\t')
                c = u' ';
            QTextLayout layout(QString(u'a') + c + u'a');
            const int next = layout.nextCursorPosition(0, QTextLayout::SkipWords);
            table[static_cast<std::size_t>(byte)] = next == 1   ? CharClass::Separator
                                                    : next == 2 ? CharClass::Space
                                                                : CharClass::Word;
        }
        return table;
    }();
    return classes;
}

// Whether the character at i is of class c.
auto ClassTest(std::string_view text) {
    return [text, &classes = CharClasses()](qsizetype i, CharClass c) {
        return classes[static_cast<unsigned char>(text[static_cast<std::size_t>(i)])] == c;
    };
}

} // namespace

qsizetype NextWord(std::string_view text, qsizetype from) {
    const auto length = static_cast<qsizetype>(text.size());
    const auto is = ClassTest(text);
    qsizetype at = from;
    if (at < 0 || at >= length)
        return at;
    if (is(at, CharClass::Separator)) {
        ++at;
        while (at < length && is(at, CharClass::Separator))
            ++at;
    } else {
        while (at < length && is(at, CharClass::Word))
            ++at;
    }
    while (at < length && is(at, CharClass::Space))
        ++at;
    return at;
}

qsizetype PreviousWord(std::string_view text, qsizetype from) {
    const auto length = static_cast<qsizetype>(text.size());
    const auto is = ClassTest(text);
    qsizetype at = from;
    if (at <= 0 || at > length)
        return at;
    while (at > 0 && is(at - 1, CharClass::Space))
        --at;
    if (at > 0 && is(at - 1, CharClass::Separator)) {
        --at;
        while (at > 0 && is(at - 1, CharClass::Separator))
            --at;
    } else {
        while (at > 0 && is(at - 1, CharClass::Word))
            --at;
    }
    return at;
}
