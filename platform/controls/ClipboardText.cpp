#include "ClipboardText.h"

#include "AnsiCodePage.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>

namespace {

constexpr qsizetype Piece = qsizetype{64} << 10;

bool IsAscii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

} // namespace

QByteArray ClipboardUtf8(const QMimeData& data) {
    const QString plain = QStringLiteral("text/plain");
    return data.hasFormat(plain) ? data.data(plain) : data.text().toUtf8();
}

std::size_t AppendAnsiFromUtf8(std::string& out, QByteArrayView utf8) {
    const std::size_t before = out.size();
    qsizetype from = 0;
    while (from < utf8.size()) {
        qsizetype to = std::min(utf8.size(), from + Piece);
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

QMimeData* ClipboardDataOf(std::string_view bytes) {
    QByteArray utf8;
    utf8.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t from = 0; from < bytes.size(); from += Piece)
        utf8 += DecodeAnsi(bytes.substr(from, Piece)).toUtf8();
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain"), utf8);
    return data;
}

bool ClipboardAtHand(QClipboard::Mode mode) {
    if (!ReadsForeignSelections())
        return true;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
}

namespace {

std::optional<QByteArray> TextOf(const QMimeData* data) {
    if (!data || !data->hasText())
        return std::nullopt;
    return ClipboardUtf8(*data);
}

} // namespace

void RequestClipboardUtf8(QClipboard::Mode mode, QObject* context, SelectionDone done) {
    if (ClipboardAtHand(mode))
        done(TextOf(QGuiApplication::clipboard()->mimeData(mode)));
    else
        ReadForeignSelection(mode == QClipboard::Selection ? "PRIMARY" : "CLIPBOARD", context,
                             std::move(done));
}

void RequestDropUtf8(const QDropEvent& event, QObject* context, SelectionDone done) {
    // A drag inside this program carries its own data.
    if (!ReadsForeignSelections() || event.source())
        done(TextOf(event.mimeData()));
    else
        ReadForeignSelection("XdndSelection", context, std::move(done));
}
