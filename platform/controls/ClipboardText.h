#pragma once

#include "ForeignSelection.h"

#include <QByteArrayView>
#include <QClipboard>
#include <string>
#include <string_view>

class QDropEvent;
class QMimeData;

// The clipboard's text as UTF-8 bytes, shared with the clipboard where it holds them so.
QByteArray ClipboardUtf8(const QMimeData& data);

// ANSI bytes as clipboard data, held as UTF-8 (one byte a character for ASCII).
QMimeData* ClipboardDataOf(std::string_view bytes);

// Whether the clipboard's (or selection's) text is in this program already: it owns it, or the
// platform is not X11. Another program's is read by ReadForeignSelection.
bool ClipboardAtHand(QClipboard::Mode mode);

// The clipboard's text as UTF-8 (nullopt: no text there) to done, once: at once where it is at
// hand, else when its owner answers in time (see ReadForeignSelection).
void RequestClipboardUtf8(QClipboard::Mode mode, QObject* context, SelectionDone done);

// The same for the text a drop brings. Another program's drag source is asked for it as for a
// selection; Qt's own reading of it would wait seconds for a stalled one.
void RequestDropUtf8(const QDropEvent& event, QObject* context, SelectionDone done);
