#include "AnsiCodePage.h"

#include <algorithm>
#include <array>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F. The five bytes it
// leaves undefined stand for the C1 controls of the same number, so that
// every byte has a character and comes back as itself.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char Unmapped = '?';

char16_t CharacterOf(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? High[byte - 0x80] : byte;
}

char ByteOf(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < High.size(); ++i)
        if (High[i] == c)
            return static_cast<char>(0x80 + i);
    return Unmapped;
}

} // namespace

QString DecodeAnsi(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes)
        *out++ = QChar(CharacterOf(static_cast<unsigned char>(byte)));
    return text;
}

// One byte per code point: a surrogate pair is one character outside the code
// page, and so is a surrogate standing alone.
std::string EncodeAnsi(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            bytes += Unmapped;
            ++i;
        } else {
            bytes += c.isSurrogate() ? Unmapped : ByteOf(c.unicode());
        }
    }
    return bytes;
}

namespace {

bool IsAscii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

} // namespace

std::size_t AppendAnsiFromUtf8(std::string& out, QByteArrayView utf8) {
    const std::size_t before = out.size();
    qsizetype from = 0;
    while (from < utf8.size()) {
        qsizetype to = std::min(utf8.size(), from + AnsiPieceBytes);
        // A piece ends between characters, never inside one's continuation bytes.
        while (to < utf8.size() && (static_cast<unsigned char>(utf8[to]) & 0xC0) == 0x80)
            ++to;
        const QByteArrayView piece = utf8.sliced(from, to - from);
        if (IsAscii(piece))
            out.append(piece.data(), static_cast<std::size_t>(piece.size()));
        else
            out += EncodeAnsi(QString::fromUtf8(piece));
        from = to;
    }
    return out.size() - before;
}

// Characters before a UTF-16 position, a surrogate pair counting as one.
qsizetype CharactersBefore(QStringView units, qsizetype position) {
    position = std::clamp<qsizetype>(position, 0, units.size());
    qsizetype count = position;
    for (qsizetype i = 1; i < position; ++i)
        if (units[i].isLowSurrogate() && units[i - 1].isHighSurrogate())
            --count;
    return count;
}

// The UTF-16 position of a character.
qsizetype UnitOf(QStringView units, qsizetype character) {
    qsizetype unit = 0;
    for (qsizetype seen = 0; seen < character && unit < units.size(); ++seen)
        unit += units[unit].isHighSurrogate() && unit + 1 < units.size() &&
                        units[unit + 1].isLowSurrogate()
                    ? 2
                    : 1;
    return unit;
}
