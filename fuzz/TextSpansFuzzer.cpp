// Every span of every unit and side at every edge offset of any text lies within the text,
// holds its offset where it must, and agrees with its neighbours.
#include "TextSpans.h"

#include <QString>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

void Expect(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // UTF-16 code units as they come, lone surrogates and all.
    const QString text(reinterpret_cast<const QChar*>(data), static_cast<qsizetype>(size / 2));
    const int count = static_cast<int>(text.size());
    const std::array offsets{-2, -1, 0, 1, count / 2, count - 1, count, count + 1, 1000000};
    for (int offset : offsets) {
        for (TextUnit unit : {TextUnit::Character, TextUnit::Word, TextUnit::Line}) {
            const TextSpan at = FindTextSpan(text, offset, unit, TextSide::At);
            for (TextSide side : {TextSide::Before, TextSide::At, TextSide::After}) {
                const TextSpan span = FindTextSpan(text, offset, unit, side);
                if (span.start == -1) {
                    Expect(span.end == -1);
                    continue;
                }
                Expect(0 <= span.start && span.start < span.end && span.end <= count);
                if (side == TextSide::Before && at.start >= 0 && offset != -1 && offset != count)
                    Expect(span.end == at.start);
                if (side == TextSide::After && at.start >= 0)
                    Expect(span.start == at.end);
            }
            if (at.start >= 0 && offset >= 0 && offset < count)
                Expect(at.start <= offset && offset < at.end);
            if (unit == TextUnit::Line && at.start >= 0)
                Expect(at.start == 0 && at.end == count);
        }
    }
    return 0;
}
