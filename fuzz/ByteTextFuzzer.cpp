// The edit boxes' conversion: every byte string survives bytes -> text ->
// bytes, and any text encodes to one byte per code point; the clipboard's
// UTF-8, converted piece by piece, reads as the whole converted at once.
#include "AnsiCodePage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

qsizetype CodePoints(const QString& text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++count)
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const QString text = DecodeAnsi(bytes);
    Check(static_cast<std::size_t>(text.size()) == size);
    Check(EncodeAnsi(text) == bytes);

    // The same input read as UTF-16 code units, lone surrogates included.
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);
    const QString typed(reinterpret_cast<const QChar*>(units.data()),
                        static_cast<qsizetype>(units.size()));
    const std::string encoded = EncodeAnsi(typed);
    Check(static_cast<qsizetype>(encoded.size()) == CodePoints(typed));
    const QString back = DecodeAnsi(encoded);
    for (qsizetype i = 0, unit = 0; i < back.size(); ++i) {
        const bool pair = typed[unit].isHighSurrogate() && unit + 1 < typed.size() &&
                          typed[unit + 1].isLowSurrogate();
        // A character either comes back as itself or was outside the code page.
        Check((!pair && back[i] == typed[unit]) || encoded[i] == '?');
        unit += pair ? 2 : 1;
    }

    std::string pasted;
    const std::size_t characters = AppendAnsiFromUtf8(pasted, QByteArrayView(bytes));
    Check(pasted == EncodeAnsi(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(size))));
    Check(characters == pasted.size());
    return 0;
}
