#include "Edit.h"

#include "AnsiCodePage.h"

#include <QScopedValueRollback>
#include <algorithm>

namespace {

// The window moves once the caret comes this close to an edge that is not the text's.
constexpr qsizetype WindowMargin = TEdit::WindowLength / 4;

} // namespace

int SelectionAnchor(const QLineEdit& edit) {
    const int caret = edit.cursorPosition();
    if (!edit.hasSelectedText())
        return caret;
    const int start = edit.selectionStart();
    return caret == start ? start + edit.selectionLength() : start;
}

void TEdit::ShowWindowAround(qsizetype caret) {
    const qsizetype length = Length();
    windowStart_ = std::clamp<qsizetype>(caret - WindowLength / 2, 0,
                                         std::max<qsizetype>(0, length - WindowLength));
    const qsizetype shown = std::min(length - windowStart_, WindowLength);
    shownLength_ = shown;
    {
        const QScopedValueRollback<bool> showing(showing_, true);
        const QScopedValueRollback<bool> muted(muted_, true);
        QLineEdit::setText(DecodeAnsi(TextView().substr(static_cast<std::size_t>(windowStart_),
                                                        static_cast<std::size_t>(shown))));
    }
    ShowSelection();
}

// The widget shows the part of the selection that lies in its window.
void TEdit::ShowSelection() {
    const QScopedValueRollback<bool> showing(showing_, true);
    const QScopedValueRollback<bool> muted(muted_, true);
    const qsizetype shown = QLineEdit::text().size();
    const auto caret = static_cast<int>(std::clamp<qsizetype>(caret_ - windowStart_, 0, shown));
    const auto anchor = static_cast<int>(std::clamp<qsizetype>(anchor_ - windowStart_, 0, shown));
    if (anchor == caret)
        QLineEdit::setCursorPosition(caret);
    else
        QLineEdit::setSelection(anchor, caret - anchor);
}

// Typing, pasting, undo: the widget's own change is the newest text.
void TEdit::TakeWidgetText(const QString& text) {
    NoLongerPending();
    if (!windowed_) {
        std::string bytes = EncodeAnsi(text);
        bool typed = false;
        // From a text that becomes too long for QLineEdit on, too.
        if (OwnHistory() || text.size() > WholeShownLength) {
            // The box's own history goes on, with Qt's change (a drop, say) as a step of it.
            const std::string_view before = TextView();
            const std::size_t limit = std::min(before.size(), bytes.size());
            std::size_t head = 0;
            while (head < limit && before[head] == bytes[head])
                ++head;
            std::size_t tail = 0;
            while (tail < limit - head &&
                   before[before.size() - 1 - tail] == bytes[bytes.size() - 1 - tail])
                ++tail;
            // Characters typed by Qt (the one that made the text too long, say) are typing that
            // later keys add to; anything else is a step of its own.
            const auto from = static_cast<qsizetype>(head);
            const auto to = static_cast<qsizetype>(before.size() - tail);
            const auto inserted = static_cast<qsizetype>(bytes.size() - head - tail);
            typed = from == to && inserted > 0 &&
                    CharactersBefore(text, QLineEdit::cursorPosition()) == from + inserted;
            // A step of its own, or a run's first; Qt has moved the caret already, so undone,
            // the change leaves it where it began.
            history_.Seal();
            history_.Record(
                from,
                before.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)),
                inserted, from, from, typed ? Run::Typing : Run::Alone);
        }
        source_ = nullptr;
        bytes_ = std::move(bytes);
        if (text.size() > WholeShownLength) {
            // Qt took a long text itself (a drop, say): a window from the next event on.
            windowed_ = true;
            windowStart_ = 0;
            shownLength_ = text.size();
            // What Qt typed stays a run that later keys add to.
            TakeWidgetCaret(false);
            ShowWindowLater();
        }
    } else {
        // Only the middle of the window changed: keep what is the same before and after it.
        const QString before = DecodeAnsi(TextView().substr(
            static_cast<std::size_t>(windowStart_), static_cast<std::size_t>(shownLength_)));
        const qsizetype limit = std::min(before.size(), text.size());
        qsizetype head = 0;
        while (head < limit && before[head] == text[head])
            ++head;
        qsizetype tail = 0;
        while (tail < limit - head &&
               before[before.size() - 1 - tail] == text[text.size() - 1 - tail])
            ++tail;
        const std::string middle = EncodeAnsi(text.sliced(head, text.size() - head - tail));
        const qsizetype removed = before.size() - head - tail;
        Record(windowStart_ + head, windowStart_ + head + removed,
               static_cast<qsizetype>(middle.size()), Run::Alone);
        Splice(windowStart_ + head, removed, middle);
        shownLength_ += static_cast<qsizetype>(middle.size()) - removed;
        // A character outside the code page, or a long insertion: show the bytes again.
        if (shownLength_ != text.size() || shownLength_ > 2 * WindowLength)
            ShowWindowLater();
    }
    ++revision_;
    Changed(true);
}

// Not while Qt is in the midst of its own change.
void TEdit::ShowWindowLater() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (windowed_)
                ShowWindowAround(caret_);
        },
        Qt::QueuedConnection);
}

void TEdit::TakeWidgetCaret(bool sealOnMove) {
    const QString shownText = QLineEdit::text();
    const qsizetype caret = CharactersBefore(shownText, QLineEdit::cursorPosition());
    const qsizetype anchor = CharactersBefore(shownText, SelectionAnchor(*this));
    const qsizetype shown = CharactersBefore(shownText, shownText.size());
    const bool anchorOutside = anchor_ < windowStart_ || anchor_ > windowStart_ + shown;
    // A selection that began outside the window still begins there.
    const bool keepsAnchor = anchor != caret && anchorOutside &&
                             anchor == std::clamp<qsizetype>(anchor_ - windowStart_, 0, shown);
    const qsizetype wholeCaret = std::min(windowStart_ + caret, Length());
    const qsizetype wholeAnchor = keepsAnchor ? anchor_ : std::min(windowStart_ + anchor, Length());
    if (sealOnMove && (wholeCaret != caret_ || wholeAnchor != anchor_))
        history_.Seal();
    caret_ = wholeCaret;
    anchor_ = wholeAnchor;
}

void TEdit::KeepWindowAroundCaret() {
    if (!windowed_)
        return;
    const qsizetype end = windowStart_ + QLineEdit::text().size();
    if ((caret_ - windowStart_ < WindowMargin && windowStart_ > 0) ||
        (end - caret_ < WindowMargin && end < Length()))
        ShowWindowAround(caret_);
}

QString TEdit::text() const {
    return windowed_ ? DecodeAnsi(TextView()) : QLineEdit::text();
}

qsizetype TEdit::Caret() const {
    if (windowed_)
        return caret_;
    return std::min(CharactersBefore(QLineEdit::text(), QLineEdit::cursorPosition()), Length());
}

qsizetype TEdit::Anchor() const {
    if (windowed_)
        return anchor_;
    return std::min(CharactersBefore(QLineEdit::text(), SelectionAnchor(*this)), Length());
}

QString TEdit::selectedText() const {
    if (!windowed_)
        return QLineEdit::selectedText();
    const auto [from, to] = std::minmax({anchor_, caret_});
    return Decoded(from, to);
}

void TEdit::MoveCaret(qsizetype caret, bool keepAnchor) {
    SetSelection(keepAnchor ? Anchor() : caret, caret);
}

void TEdit::SetSelection(qsizetype anchor, qsizetype caret) {
    if (pending_)
        ShowBytes();
    const qsizetype length = Length();
    anchor = std::clamp<qsizetype>(anchor, 0, length);
    caret = std::clamp<qsizetype>(caret, 0, length);
    if (!windowed_) {
        if (anchor != Anchor() || caret != Caret())
            history_.Seal();
        anchor_ = anchor;
        caret_ = caret;
        const QString shown = QLineEdit::text();
        const auto unitAnchor = static_cast<int>(UnitOf(shown, anchor));
        const auto unitCaret = static_cast<int>(UnitOf(shown, caret));
        if (anchor == caret)
            QLineEdit::setCursorPosition(unitCaret);
        else if (anchor == 0 && caret == length)
            QLineEdit::selectAll();
        else
            QLineEdit::setSelection(unitAnchor, unitCaret - unitAnchor);
        return;
    }
    if (anchor == anchor_ && caret == caret_)
        return;
    history_.Seal();
    anchor_ = anchor;
    caret_ = caret;
    const qsizetype end = windowStart_ + QLineEdit::text().size();
    if (caret < windowStart_ || caret > end)
        ShowWindowAround(caret);
    else
        ShowSelection();
    KeepWindowAroundCaret();
    TellCaret();
}

bool TEdit::event(QEvent* event) {
    const bool handled = QLineEdit::event(event);
    if (windowed_ && !showing_) {
        TakeWidgetCaret();
        KeepWindowAroundCaret();
    }
    return handled;
}
