#include "ClipboardText.h"

#include "AnsiCodePage.h"
#include "Handlers.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>

QByteArray ClipboardUtf8(const QMimeData& data) {
    const QString plain = QStringLiteral("text/plain");
    return data.hasFormat(plain) ? data.data(plain) : data.text().toUtf8();
}

QMimeData* ClipboardDataOf(std::string_view bytes) {
    QByteArray utf8;
    utf8.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t from = 0; from < bytes.size(); from += AnsiPieceBytes)
        utf8 += DecodeAnsi(bytes.substr(from, AnsiPieceBytes)).toUtf8();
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
                             std::move(done), RunHandler);
}

void RequestDropUtf8(const QDropEvent& event, QObject* context, SelectionDone done) {
    // A drag inside this program carries its own data.
    if (!ReadsForeignSelections() || event.source())
        done(TextOf(event.mimeData()));
    else
        ReadForeignSelection("XdndSelection", context, std::move(done), RunHandler);
}
