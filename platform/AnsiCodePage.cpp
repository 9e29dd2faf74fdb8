#include "AnsiCodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace {

constexpr char Substitute = '\x1a';

// Every byte has a character in Windows-1252, so decoding never fails and one
// decoder serves the whole run. An encoder's error flag cannot be cleared, so
// each text gets a fresh one.
QStringDecoder& Decoder() {
    static QStringDecoder decoder("windows-1252", QStringConverter::Flag::Stateless);
    return decoder;
}

QByteArray Encode(QStringView text, bool* failed) {
    QStringEncoder encoder("windows-1252", QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    *failed = encoder.hasError();
    return bytes;
}

// Code points of text, a surrogate pair counting as one.
qsizetype CodePoints(QStringView text) {
    qsizetype count = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
            --count;
            ++i;
        }
    return count;
}

bool IsAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

// ASCII is the same in Windows-1252: such texts, the usual ones, skip the
// converter, which also keeps ICU out of the program's start-up.
QString DecodeAnsi(std::string_view bytes) {
    if (IsAscii(bytes))
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return Decoder().decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string EncodeAnsi(const QString& text) {
    if (IsAscii(text)) {
        const QByteArray bytes = text.toLatin1();
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    bool failed = false;
    const QByteArray bytes = Encode(text, &failed);
    std::string result(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (!failed)
        return result;

    // The encoder marks an unmappable character with 0x1A, which is also a real
    // character of the code page: tell them apart by the character it stands for.
    if (bytes.size() == CodePoints(text)) {
        qsizetype unit = 0;
        for (char& byte : result) {
            const bool pair = text[unit].isHighSurrogate() && unit + 1 < text.size() &&
                              text[unit + 1].isLowSurrogate();
            if (byte == Substitute && text[unit] != QChar(Substitute))
                byte = '?';
            unit += pair ? 2 : 1;
        }
        return result;
    }
    result.clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QByteArray one = Encode(QStringView(text).sliced(i, 1), &failed);
        result += failed || one.size() != 1 ? '?' : one.front();
    }
    return result;
}
