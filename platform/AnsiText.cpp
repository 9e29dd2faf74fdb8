#include "AnsiText.h"

#include <QStringDecoder>
#include <QStringEncoder>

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

} // namespace

QString AnsiToText(std::string_view bytes) {
    return Decoder().decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string TextToAnsi(const QString& text) {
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
