#include "Edit.h"

#include <QAccessible>
#include <QScopedValueRollback>
#include <algorithm>

namespace {

// The most characters a text event carries: the bridge sends them all over the bus.
constexpr qsizetype TextEventCharacters = qsizetype{1} << 20;

// QLineEdit's accessibility update handler is the process's one; this box's filter sits on
// top of whatever was there, and hands every event on to it.
QAccessible::UpdateHandler previousHandler = nullptr;

} // namespace

// Installed again by each new box, since another part may have put its own in place.
void TEdit::InstallAccessibilityFilter() {
    const QAccessible::UpdateHandler before =
        QAccessible::installUpdateHandler(FilterAccessibility);
    if (before != FilterAccessibility)
        previousHandler = before;
}

// What an edit of [from, to) takes away, for the screen reader: nothing when none listens or
// when it is too long to tell.
QString TEdit::Told(qsizetype from, qsizetype to) const {
    return QAccessible::isActive() && to - from <= TextEventCharacters ? Decoded(from, to)
                                                                       : QString();
}

// Told as one change of the whole text, at its start.
void TEdit::TellWholeText() {
    if (QAccessible::isActive() && Length() <= TextEventCharacters) {
        QAccessibleTextUpdateEvent update(this, 0, QString(), text());
        update.setCursorPosition(0);
        Tell(&update);
    }
}

// An edit of the box's own, for a text that is or was windowed: QLineEdit's events speak of
// the window.
void TEdit::TellEdited(qsizetype caret, qsizetype from, const QString& removed,
                       qsizetype inserted) {
    if (!QAccessible::isActive())
        return;
    if (!removed.isEmpty()) {
        QAccessibleTextRemoveEvent remove(this, static_cast<int>(from), removed);
        Tell(&remove);
    }
    if (inserted > 0 && inserted <= TextEventCharacters) {
        QAccessibleTextInsertEvent insert(this, static_cast<int>(from),
                                          Decoded(from, from + inserted));
        insert.setCursorPosition(static_cast<int>(caret));
        Tell(&insert);
    }
    QAccessibleTextCursorEvent moved(this, static_cast<int>(caret));
    Tell(&moved);
}

// The screen reader hears of the caret and the selection in whole-text offsets.
void TEdit::TellCaret() {
    if (!QAccessible::isActive())
        return;
    const auto [from, to] = std::minmax({anchor_, caret_});
    if (from != to) {
        QAccessibleTextSelectionEvent selection(this, static_cast<int>(from), static_cast<int>(to));
        selection.setCursorPosition(static_cast<int>(caret_));
        Tell(&selection);
    }
    QAccessibleTextCursorEvent moved(this, static_cast<int>(caret_));
    Tell(&moved);
}

// Hands an event of the box's own, in whole-text offsets, to the screen reader.
void TEdit::Tell(QAccessibleEvent* event) {
    const QScopedValueRollback<bool> telling(telling_, true);
    QAccessible::updateAccessibility(event);
}

// QLineEdit's own text events of a windowed box speak of the window: those of the box
// showing its window are dropped, the others (a click that moves the caret, say) are moved
// to the whole text's offsets.
void TEdit::FilterAccessibility(QAccessibleEvent* event) {
    const auto forward = [](QAccessibleEvent* e) {
        const QAccessible::UpdateHandler self = QAccessible::installUpdateHandler(previousHandler);
        QAccessible::updateAccessibility(e);
        QAccessible::installUpdateHandler(self);
    };
    auto* box = dynamic_cast<TEdit*>(event->object());
    if (!box || box->telling_ || (!box->muted_ && !box->windowed_)) {
        forward(event);
        return;
    }
    const int start = static_cast<int>(box->windowStart_);
    switch (event->type()) {
    case QAccessible::TextCaretMoved: {
        if (box->muted_)
            return;
        QAccessibleTextCursorEvent moved(box, static_cast<int>(box->Caret()));
        forward(&moved);
        return;
    }
    case QAccessible::TextSelectionChanged: {
        if (box->muted_)
            return;
        const auto [from, to] = std::minmax({box->Anchor(), box->Caret()});
        QAccessibleTextSelectionEvent selection(box, static_cast<int>(from), static_cast<int>(to));
        selection.setCursorPosition(static_cast<int>(box->Caret()));
        forward(&selection);
        return;
    }
    case QAccessible::TextInserted: {
        if (box->muted_)
            return;
        auto* own = static_cast<QAccessibleTextInsertEvent*>(event);
        QAccessibleTextInsertEvent insert(box, own->changePosition() + start, own->textInserted());
        forward(&insert);
        return;
    }
    case QAccessible::TextRemoved: {
        if (box->muted_)
            return;
        auto* own = static_cast<QAccessibleTextRemoveEvent*>(event);
        QAccessibleTextRemoveEvent remove(box, own->changePosition() + start, own->textRemoved());
        forward(&remove);
        return;
    }
    case QAccessible::TextUpdated: {
        if (box->muted_)
            return;
        auto* own = static_cast<QAccessibleTextUpdateEvent*>(event);
        QAccessibleTextUpdateEvent update(box, own->changePosition() + start, own->textRemoved(),
                                          own->textInserted());
        forward(&update);
        return;
    }
    default:
        forward(event);
    }
}
