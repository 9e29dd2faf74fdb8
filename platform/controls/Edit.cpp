#include "Edit.h"

#include "AnsiCodePage.h"
#include "ClipboardText.h"
#include "EditMenu.h"
#include "Handlers.h"

#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGlobalStatic>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <limits>
#include <new>
#include <vector>

namespace {

// All on the GUI thread, like the widgets themselves.
int batchDepth = 0;
Q_GLOBAL_STATIC(std::vector<TEdit*>, pendingEdits)

// The window moves once the caret comes this close to an edge that is not the text's.
constexpr qsizetype WindowMargin = TEdit::WindowLength / 4;

// Spare room in a long text's buffer, so that typing into it moves bytes but copies no buffer.
constexpr std::size_t TypingRoom = std::size_t{64} << 10;

// The most characters a text event carries: the bridge sends them all over the bus.
constexpr qsizetype TextEventCharacters = qsizetype{1} << 20;

// The most bytes the undo history keeps; older steps go first.
constexpr std::size_t HistoryBytes = std::size_t{64} << 20;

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

enum class CharClass : unsigned char { Word, Space, Separator };

// How QLineEdit's word moves see each byte's character, asked of Qt's own layout: the
// word move from the start of "a?a" stops after "a" at a separator, after the
// character at a space, else at the end. QLineEdit lays out control characters as spaces.
const std::array<CharClass, 256>& CharClasses() {
    static const std::array<CharClass, 256> classes = [] {
        std::array<CharClass, 256> table{};
        for (int byte = 0; byte < 256; ++byte) {
            const char b = static_cast<char>(byte);
            QChar c = DecodeAnsi(std::string_view(&b, 1)).front();
            if (c.unicode() < 0x20 && c != u'\t')
                c = u' ';
            QTextLayout layout(QString(u'a') + c + u'a');
            const int next = layout.nextCursorPosition(0, QTextLayout::SkipWords);
            table[static_cast<std::size_t>(byte)] = next == 1   ? CharClass::Separator
                                                    : next == 2 ? CharClass::Space
                                                                : CharClass::Word;
        }
        return table;
    }();
    return classes;
}

// Whether Left and Right with a selection go to its edge, as QLineEdit does under most
// keyboard schemes, or move one character from the caret, as under Windows' scheme. Asked of
// a QLineEdit of two characters, both selected.
bool ArrowsGoToSelectionEdge() {
    static const bool toEdge = [] {
        QLineEdit probe;
        probe.setText(QStringLiteral("ab"));
        probe.selectAll();
        QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QCoreApplication::sendEvent(&probe, &left);
        return probe.cursorPosition() == 0;
    }();
    return toEdge;
}

// Whether a word deletion with a selection deletes just the selection (Qt 6.8, 6.11), or first
// grows it by a word (Qt 6.4). Asked of a QLineEdit holding "ab cd" with "c" selected, the
// caret on the side the key deletes towards: growing would take "cd" or "ab c".
bool WordDeletionTakesSelectionOnly(QKeySequence::StandardKey which) {
    const auto ask = [](QKeySequence::StandardKey key, int anchor, int caret) {
        const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
        if (bindings.isEmpty())
            return false;
        QLineEdit probe;
        probe.setText(QStringLiteral("ab cd"));
        probe.setSelection(anchor, caret - anchor);
        const QKeyCombination combination = bindings.front()[0];
        QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
        QCoreApplication::sendEvent(&probe, &press);
        return probe.text() == QStringLiteral("ab d");
    };
    static const bool forwards = ask(QKeySequence::DeleteEndOfWord, 3, 4);
    static const bool backwards = ask(QKeySequence::DeleteStartOfWord, 4, 3);
    return which == QKeySequence::DeleteEndOfWord ? forwards : backwards;
}

// QLineEdit's accessibility update handler is the process's one; this box's filter sits on
// top of whatever was there, and hands every event on to it.
QAccessible::UpdateHandler previousHandler = nullptr;

} // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(std::numeric_limits<int>::max());
    // Installed again by each new box, since another part may have put its own in place.
    const QAccessible::UpdateHandler before =
        QAccessible::installUpdateHandler(FilterAccessibility);
    if (before != FilterAccessibility)
        previousHandler = before;
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!showing_)
            TakeWidgetText(text);
    });
    // Also Qt's own changes outside this box's events: undo from the context menu, say.
    const auto caretMoved = [this] {
        if (showing_)
            return;
        if (windowed_)
            TakeWidgetCaret();
        else
            sealed_ = true;
    };
    connect(this, &QLineEdit::cursorPositionChanged, this, caretMoved);
    connect(this, &QLineEdit::selectionChanged, this, caretMoved);
}

TEdit::~TEdit() {
    if (pending_)
        std::erase(*pendingEdits, this);
}

std::string TEdit::TextBytes() const {
    return std::string(TextView());
}

std::string_view TEdit::TextView() const {
    return source_ ? source_->EditBytes() : std::string_view(bytes_);
}

std::string& TEdit::OwnBytes() {
    if (source_) {
        bytes_ = source_->EditBytes();
        source_ = nullptr;
    }
    return bytes_;
}

void TEdit::SetTextBytes(const std::string& bytes) {
    source_ = nullptr;
    bytes_ = bytes;
    MarkPending();
}

void TEdit::SetTextSource(const EditBytesSource* source) {
    source_ = source;
    std::string().swap(bytes_);
    MarkPending();
}

void TEdit::Release(const EditBytesSource* source) noexcept {
    if (source_ != source)
        return;
    try {
        bytes_ = source_->EditBytes();
    } catch (const std::bad_alloc&) {
        // A source goes when the window does; a box that cannot copy it is left empty
        // rather than ending the program on its way out.
        std::string().swap(bytes_);
        ++revision_;
        ClearHistory();
        pending_ = true;
    }
    source_ = nullptr;
}

std::string TEdit::HandOverBytes(const EditBytesSource* source) {
    std::string bytes = source_ ? std::string(source_->EditBytes()) : std::move(bytes_);
    std::string().swap(bytes_);
    source_ = source;
    return bytes;
}

void TEdit::MarkPending() {
    ++revision_;
    ClearHistory();
    if (batchDepth == 0) {
        ShowBytes();
    } else if (!pending_) {
        pending_ = true;
        pendingEdits->push_back(this);
    }
}

void TEdit::ClearHistory() {
    undo_.clear();
    redo_.clear();
    historyBytes_ = 0;
    sealed_ = true;
}

void TEdit::ShowBytes() {
    if (pending_) {
        pending_ = false;
        std::erase(*pendingEdits, this);
    }
    windowed_ = Length() > WholeShownLength;
    if (windowed_) {
        anchor_ = caret_ = 0;
        ShowWindowAround(0);
        // Told as one change of the whole text, at its start.
        if (QAccessible::isActive() && Length() <= TextEventCharacters) {
            QAccessibleTextUpdateEvent update(this, 0, QString(), text());
            update.setCursorPosition(0);
            Tell(&update);
        }
    } else {
        const QScopedValueRollback<bool> showing(showing_, true);
        QLineEdit::setText(DecodeAnsi(TextView()));
        QLineEdit::setCursorPosition(0);
    }
    Changed(false);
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
    if (pending_) {
        pending_ = false;
        std::erase(*pendingEdits, this);
    }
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
            sealed_ = true;
            const std::size_t steps = undo_.size();
            Record(from, to, inserted, typed ? Run::Typing : Run::Alone);
            // Qt has moved the caret already: undone, the change leaves it where it began.
            if (undo_.size() > steps)
                undo_.back().anchorBefore = undo_.back().caretBefore = from;
        }
        source_ = nullptr;
        bytes_ = std::move(bytes);
        if (text.size() > WholeShownLength) {
            // Qt took a long text itself (a drop, say): a window from the next event on.
            windowed_ = true;
            windowStart_ = 0;
            shownLength_ = text.size();
            TakeWidgetCaret();
            ShowWindowLater();
        }
        sealed_ = !typed;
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

void TEdit::TakeWidgetCaret() {
    const QString shownText = QLineEdit::text();
    const qsizetype caret = CharactersBefore(shownText, QLineEdit::cursorPosition());
    qsizetype anchor = caret;
    if (QLineEdit::hasSelectedText()) {
        const qsizetype start = CharactersBefore(shownText, QLineEdit::selectionStart());
        const qsizetype end =
            CharactersBefore(shownText, QLineEdit::selectionStart() + QLineEdit::selectionLength());
        anchor = caret == start ? end : start;
    }
    const qsizetype shown = CharactersBefore(shownText, shownText.size());
    const bool anchorOutside = anchor_ < windowStart_ || anchor_ > windowStart_ + shown;
    // A selection that began outside the window still begins there.
    const bool keepsAnchor = anchor != caret && anchorOutside &&
                             anchor == std::clamp<qsizetype>(anchor_ - windowStart_, 0, shown);
    const qsizetype wholeCaret = std::min(windowStart_ + caret, Length());
    const qsizetype wholeAnchor = keepsAnchor ? anchor_ : std::min(windowStart_ + anchor, Length());
    if (wholeCaret != caret_ || wholeAnchor != anchor_)
        sealed_ = true;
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

void TEdit::Changed(bool byPlayer) {
    if (OnChange)
        OnChange();
    if (byPlayer && OnPlayerChange)
        OnPlayerChange();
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
    if (!QLineEdit::hasSelectedText())
        return Caret();
    const QString shown = QLineEdit::text();
    const qsizetype start = QLineEdit::selectionStart();
    const qsizetype anchor =
        QLineEdit::cursorPosition() == start ? start + QLineEdit::selectionLength() : start;
    return std::min(CharactersBefore(shown, anchor), Length());
}

QString TEdit::selectedText() const {
    if (!windowed_)
        return QLineEdit::selectedText();
    const auto [from, to] = std::minmax({anchor_, caret_});
    return Decoded(from, to);
}

// What an edit of [from, to) takes away, for the screen reader: nothing when none listens or
// when it is too long to tell.
QString TEdit::Told(qsizetype from, qsizetype to) const {
    return QAccessible::isActive() && to - from <= TextEventCharacters ? Decoded(from, to)
                                                                       : QString();
}

QString TEdit::Decoded(qsizetype from, qsizetype to) const {
    return DecodeAnsi(
        TextView().substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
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
            sealed_ = true;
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
    sealed_ = true;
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

// In place while the buffer has room; else into one new buffer with room to type on.
void TEdit::Splice(qsizetype from, qsizetype count, std::string_view bytes) {
    const std::string_view whole = TextView();
    const std::size_t size = whole.size() - static_cast<std::size_t>(count) + bytes.size();
    if (!source_ && size <= bytes_.capacity()) {
        bytes_.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(count), bytes);
        return;
    }
    std::string joined;
    joined.reserve(size + TypingRoom);
    joined.append(whole.substr(0, static_cast<std::size_t>(from)));
    joined.append(bytes);
    joined.append(whole.substr(static_cast<std::size_t>(from + count)));
    source_ = nullptr;
    bytes_ = std::move(joined);
}

// An edit of [from, to) into inserted characters joins the newest undo step where QLineEdit's
// would: a run of typing, of Backspace or of Delete at the caret, also after a removed selection.
void TEdit::Record(qsizetype from, qsizetype to, qsizetype inserted, Run run) {
    for (const Step& undone : redo_)
        historyBytes_ -= undone.kept.size();
    redo_.clear();
    const qsizetype removed = to - from;
    const auto bytes = static_cast<std::size_t>(removed);
    const std::string_view gone = TextView().substr(static_cast<std::size_t>(from), bytes);
    const qsizetype anchor = Anchor();
    const qsizetype caret = Caret();
    if (!sealed_ && !undo_.empty() && anchor == caret) {
        Step& top = undo_.back();
        const bool joins = top.run == run || top.run == Run::Removal;
        const qsizetype end = top.from + top.insertedLength;
        if (joins && run == Run::Typing && removed == 0 && from == end) {
            top.insertedLength += inserted;
            top.run = run;
            return;
        }
        if (joins && run == Run::Backspace && top.insertedLength == 0 && to == top.from) {
            top.kept.insert(0, gone);
            top.from = from;
            top.removedLength += removed;
            historyBytes_ += bytes;
            top.run = run;
            return;
        }
        if (joins && run == Run::Delete && top.insertedLength == 0 && from == top.from) {
            top.kept.append(gone);
            top.removedLength += removed;
            historyBytes_ += bytes;
            top.run = run;
            return;
        }
    }
    if (bytes > HistoryBytes) {
        // Too long to keep: this edit and those before it cannot be undone.
        ClearHistory();
        return;
    }
    while (!undo_.empty() && historyBytes_ + bytes > HistoryBytes) {
        historyBytes_ -= undo_.front().kept.size();
        undo_.pop_front();
    }
    Step step;
    step.from = from;
    step.removedLength = removed;
    step.insertedLength = inserted;
    step.kept = std::string(gone);
    step.anchorBefore = anchor;
    step.caretBefore = caret;
    step.run = run;
    historyBytes_ += bytes;
    undo_.push_back(std::move(step));
}

void TEdit::Replace(qsizetype from, qsizetype to, std::string_view bytes, Run run) {
    const QString removed = Told(from, to);
    const auto inserted = static_cast<qsizetype>(bytes.size());
    Record(from, to, inserted, run);
    Splice(from, to - from, bytes);
    sealed_ = run == Run::Alone;
    Edited(from + inserted, from, removed, inserted);
}

void TEdit::Adopt(std::string whole, qsizetype from, qsizetype to, qsizetype caret) {
    const QString removed = Told(from, to);
    Record(from, to, caret - from, Run::Alone);
    source_ = nullptr;
    bytes_ = std::move(whole);
    sealed_ = true;
    Edited(caret, from, removed, caret - from);
}

void TEdit::Edited(qsizetype caret, qsizetype from, const QString& removed, qsizetype inserted) {
    ++revision_;
    if (pending_) {
        pending_ = false;
        std::erase(*pendingEdits, this);
    }
    const bool wasWindowed = windowed_;
    windowed_ = Length() > WholeShownLength;
    anchor_ = caret_ = caret;
    if (windowed_) {
        ShowWindowAround(caret);
    } else {
        // QLineEdit tells of the new text itself, but only from the window it held before.
        const QScopedValueRollback<bool> showing(showing_, true);
        const QScopedValueRollback<bool> muted(muted_, wasWindowed);
        QLineEdit::setText(DecodeAnsi(TextView()));
        QLineEdit::setCursorPosition(static_cast<int>(caret));
    }
    if ((windowed_ || wasWindowed) && QAccessible::isActive()) {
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
    Changed(true);
}

bool TEdit::UndoOwn() {
    if (undo_.empty() || isReadOnly())
        return false;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    historyBytes_ -= step.kept.size();
    const qsizetype from = step.from;
    std::string removed = std::move(step.kept);
    step.kept = std::string(TextView().substr(static_cast<std::size_t>(from),
                                              static_cast<std::size_t>(step.insertedLength)));
    const QString gone = Told(from, from + step.insertedLength);
    Splice(from, step.insertedLength, removed);
    historyBytes_ += step.kept.size();
    const qsizetype anchor = step.anchorBefore;
    const qsizetype caret = step.caretBefore;
    const qsizetype back = step.removedLength;
    redo_.push_back(std::move(step));
    Edited(caret, from, gone, back);
    sealed_ = true;
    SetSelection(anchor, caret);
    return true;
}

bool TEdit::RedoOwn() {
    if (redo_.empty() || isReadOnly())
        return false;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    historyBytes_ -= step.kept.size();
    const qsizetype from = step.from;
    std::string inserted = std::move(step.kept);
    step.kept = std::string(TextView().substr(static_cast<std::size_t>(from),
                                              static_cast<std::size_t>(step.removedLength)));
    const QString gone = Told(from, from + step.removedLength);
    Splice(from, step.removedLength, inserted);
    historyBytes_ += step.kept.size();
    const qsizetype caret = from + step.insertedLength;
    const qsizetype length = step.insertedLength;
    undo_.push_back(std::move(step));
    Edited(caret, from, gone, length);
    sealed_ = true;
    return true;
}

void TEdit::insert(const QString& text) {
    const auto [from, to] = std::minmax({Anchor(), Caret()});
    if (!OwnHistory() && Length() - (to - from) + text.size() <= WholeShownLength)
        QLineEdit::insert(text);
    else
        Replace(from, to, EncodeAnsi(text));
}

void TEdit::Paste(QClipboard::Mode mode) {
    if (isReadOnly())
        return;
    const bool qtsOwnPaste = mode == QClipboard::Clipboard && ClipboardAtHand(mode);
    // Here or later: the text may come at once or once its owner answers.
    RunHandler([&] {
        RequestClipboardUtf8(mode, this, [this, qtsOwnPaste](std::optional<QByteArray> utf8) {
            if (utf8 && !isReadOnly())
                RunHandler([&] { PasteUtf8(*utf8, qtsOwnPaste); });
        });
    });
}

void TEdit::PasteUtf8(const QByteArray& utf8, bool qtsOwnPaste) {
    const auto [from, to] = std::minmax({Anchor(), Caret()});
    if (!OwnHistory() && Length() - (to - from) + utf8.size() <= WholeShownLength) {
        // As a plain QLineEdit pastes, undo step included, where Qt holds the text itself.
        if (qtsOwnPaste)
            QLineEdit::paste();
        else
            QLineEdit::insert(QString::fromUtf8(utf8));
        return;
    }
    // Straight into the new text's one buffer: the clipboard's bytes and the text's, no more.
    const std::string_view whole = TextView();
    std::string joined;
    joined.reserve(whole.size() - static_cast<std::size_t>(to - from) +
                   static_cast<std::size_t>(utf8.size()) + TypingRoom);
    joined.append(whole.substr(0, static_cast<std::size_t>(from)));
    const std::size_t pasted = AppendAnsiFromUtf8(joined, utf8);
    joined.append(whole.substr(static_cast<std::size_t>(to)));
    Adopt(std::move(joined), from, to, from + static_cast<qsizetype>(pasted));
}

void TEdit::CopySelection(QClipboard::Mode mode) {
    const auto [from, to] = std::minmax({Anchor(), Caret()});
    if (from == to)
        return;
    QGuiApplication::clipboard()->setMimeData(
        ClipboardDataOf(
            TextView().substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from))),
        mode);
}

void TEdit::DeleteSelection(Run run) {
    const auto [from, to] = std::minmax({Anchor(), Caret()});
    if (from != to)
        Replace(from, to, {}, run);
}

// QLineEdit's word moves (QTextLayout's SkipWords) over the whole text.
qsizetype TEdit::NextWord(qsizetype from) const {
    const std::string_view text = TextView();
    const auto length = static_cast<qsizetype>(text.size());
    const auto& classes = CharClasses();
    const auto is = [&](qsizetype i, CharClass c) {
        return classes[static_cast<unsigned char>(text[static_cast<std::size_t>(i)])] == c;
    };
    qsizetype at = from;
    if (at < 0 || at >= length)
        return at;
    if (is(at, CharClass::Separator)) {
        ++at;
        while (at < length && is(at, CharClass::Separator))
            ++at;
    } else {
        while (at < length && is(at, CharClass::Word))
            ++at;
    }
    while (at < length && is(at, CharClass::Space))
        ++at;
    return at;
}

qsizetype TEdit::PreviousWord(qsizetype from) const {
    const std::string_view text = TextView();
    const auto length = static_cast<qsizetype>(text.size());
    const auto& classes = CharClasses();
    const auto is = [&](qsizetype i, CharClass c) {
        return classes[static_cast<unsigned char>(text[static_cast<std::size_t>(i)])] == c;
    };
    qsizetype at = from;
    if (at <= 0 || at > length)
        return at;
    while (at > 0 && is(at - 1, CharClass::Space))
        --at;
    if (at > 0 && is(at - 1, CharClass::Separator)) {
        --at;
        while (at > 0 && is(at - 1, CharClass::Separator))
            --at;
    } else {
        while (at > 0 && is(at - 1, CharClass::Word))
            --at;
    }
    return at;
}

bool TEdit::event(QEvent* event) {
    const bool handled = QLineEdit::event(event);
    if (windowed_ && !showing_) {
        TakeWidgetCaret();
        KeepWindowAroundCaret();
    }
    return handled;
}

void TEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        break;
    default:
        selectAll();
    }
}

// Keys that this box handles in a text of any length; true when handled here.
bool TEdit::HandleWholeTextKey(QKeyEvent* event) {
    using K = QKeySequence;
    if (event == K::Paste) {
        if (!isReadOnly())
            Paste();
        return true;
    }
    // A long edit of the box's own, or an undone one: QLineEdit has no history of it.
    const bool own =
        !windowed_ && ((event == K::Undo && !QLineEdit::isUndoAvailable() && UndoOwn()) ||
                       (event == K::Redo && !QLineEdit::isRedoAvailable() && RedoOwn()));
    if (own)
        CopyToPrimary();
    return own;
}

// What QLineEdit's keys do, on the whole text, for a windowed box and for one whose undo
// history is the box's own; true when handled here.
bool TEdit::HandleOwnKey(QKeyEvent* event) {
    using K = QKeySequence;
    if (windowed_) {
        TakeWidgetCaret();
    } else {
        anchor_ = Anchor();
        caret_ = Caret();
    }
    const bool editable = !isReadOnly();
    const qsizetype end = Length();
    const auto [from, to] = std::minmax({anchor_, caret_});
    const bool selected = from != to;
    // As QLineEdit deletes a word: the selection grown to there, then what it holds; where
    // Qt then deletes as Delete does, a selection that shrank to nothing leaves the next
    // character to go.
    const auto removeTo = [&](qsizetype caret, bool orNext) {
        MoveCaret(caret, true);
        if (Anchor() != Caret())
            DeleteSelection();
        else if (orNext && caret_ < end)
            Replace(caret_, caret_ + 1, {}, Run::Delete);
    };
    const auto deletesSelection = [&](QKeySequence::StandardKey key) {
        return selected && WordDeletionTakesSelectionOnly(key);
    };
    if (event == K::Undo) {
        if (!UndoOwn() && !windowed_)
            return false;
    } else if (event == K::Redo) {
        if (!RedoOwn() && !windowed_)
            return false;
    } else if (event == K::SelectAll) {
        SetSelection(0, end);
    } else if (event == K::Copy) {
        CopySelection();
    } else if (event == K::Cut) {
        if (editable && selected) {
            CopySelection();
            DeleteSelection();
        }
    } else if (event == K::DeleteEndOfLine) {
        if (editable) {
            SetSelection(caret_, end);
            CopySelection();
            DeleteSelection();
        }
    } else if (event == K::MoveToStartOfLine || event == K::MoveToStartOfBlock) {
        MoveCaret(0);
    } else if (event == K::MoveToEndOfLine || event == K::MoveToEndOfBlock) {
        MoveCaret(end);
    } else if (event == K::SelectStartOfLine || event == K::SelectStartOfBlock) {
        MoveCaret(0, true);
    } else if (event == K::SelectEndOfLine || event == K::SelectEndOfBlock) {
        MoveCaret(end, true);
    } else if (event == K::MoveToNextChar) {
        MoveCaret(selected && ArrowsGoToSelectionEdge() ? to : std::min(caret_ + 1, end));
    } else if (event == K::SelectNextChar) {
        MoveCaret(std::min(caret_ + 1, end), true);
    } else if (event == K::MoveToPreviousChar) {
        MoveCaret(selected && ArrowsGoToSelectionEdge() ? from
                                                        : std::max<qsizetype>(caret_ - 1, 0));
    } else if (event == K::SelectPreviousChar) {
        MoveCaret(std::max<qsizetype>(caret_ - 1, 0), true);
    } else if (event == K::MoveToNextWord) {
        MoveCaret(NextWord(caret_));
    } else if (event == K::MoveToPreviousWord) {
        MoveCaret(PreviousWord(caret_));
    } else if (event == K::SelectNextWord) {
        MoveCaret(NextWord(caret_), true);
    } else if (event == K::SelectPreviousWord) {
        MoveCaret(PreviousWord(caret_), true);
    } else if (event == K::Delete) {
        if (editable && selected)
            DeleteSelection();
        else if (editable && caret_ < end)
            Replace(caret_, caret_ + 1, {}, Run::Delete);
    } else if (event == K::DeleteEndOfWord) {
        if (editable && deletesSelection(K::DeleteEndOfWord))
            DeleteSelection();
        else if (editable)
            removeTo(NextWord(caret_), true);
    } else if (event == K::DeleteStartOfWord) {
        if (editable && deletesSelection(K::DeleteStartOfWord))
            DeleteSelection();
        else if (editable)
            removeTo(PreviousWord(caret_), false);
    } else if (event == K::DeleteCompleteLine) {
        if (editable) {
            SetSelection(0, end);
            CopySelection();
            DeleteSelection();
        }
    } else if (event->key() == Qt::Key_Backspace) {
        // Ctrl with another modifier: Qt 6.4 to 6.11 grow the selection and delete as Delete.
        if (editable && (event->modifiers() & Qt::ControlModifier))
            removeTo(PreviousWord(caret_), true);
        else if (editable && selected)
            DeleteSelection();
        else if (editable && caret_ > 0)
            Replace(caret_ - 1, caret_, {}, Run::Backspace);
    } else {
        const QString typed = event->text();
        const bool printable = !typed.isEmpty() && typed.front().isPrint() &&
                               !(event->modifiers() & Qt::ControlModifier);
        if (!printable || !editable)
            return false;
        Replace(from, to, EncodeAnsi(typed), Run::Typing);
        return true; // typing leaves the primary selection as it is
    }
    CopyToPrimary();
    return true;
}

// As QLineEdit does after every key it knows: the selection is the primary selection.
void TEdit::CopyToPrimary() {
    if (!QGuiApplication::clipboard()->supportsSelection())
        return;
    if (windowed_)
        CopySelection(QClipboard::Selection);
    else if (QLineEdit::hasSelectedText())
        QGuiApplication::clipboard()->setText(QLineEdit::selectedText(), QClipboard::Selection);
}

void TEdit::Key(QKeyEvent* event) {
    // Alt with a character is an access key, and this box has none to offer.
    if ((event->modifiers() & Qt::AltModifier) && !event->text().isEmpty() &&
        event->text().front().isPrint()) {
        event->ignore();
        return;
    }
    // A character typed into a full short text makes it long: the box types it, as the first
    // step of its own history.
    const bool fills = !event->text().isEmpty() && event->text().front().isPrint() &&
                       Length() - std::abs(Anchor() - Caret()) >= WholeShownLength;
    if (HandleWholeTextKey(event) || ((OwnHistory() || fills) && HandleOwnKey(event))) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        QKeyEvent sideways(event->type(), event->key() == Qt::Key_Up ? Qt::Key_Left : Qt::Key_Right,
                           event->modifiers(), event->text(), event->isAutoRepeat(),
                           static_cast<ushort>(event->count()));
        Key(&sideways);
        event->setAccepted(sideways.isAccepted());
        return;
    }
    Key(event);
}

void TEdit::mouseReleaseEvent(QMouseEvent* event) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
        QLineEdit::deselect();
        Paste(QClipboard::Selection);
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    if (windowed_ && event->button() == Qt::LeftButton && clipboard->supportsSelection()) {
        TakeWidgetCaret();
        CopySelection(QClipboard::Selection);
    }
}

void TEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = StandardEditMenu(*this);
    if (!menu)
        return;
    // The menu's own actions know only the window; these know the whole text.
    const auto retarget = [this](QAction* action, auto act) {
        action->disconnect(this);
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, act);
    };
    for (QAction* action : menu->actions()) {
        const QString name = action->objectName();
        if (name == QLatin1String("edit-paste"))
            retarget(action, [this] { Paste(); });
        else if (name == QLatin1String("edit-undo") && (windowed_ || !isUndoAvailable())) {
            action->setEnabled(!isReadOnly() && !undo_.empty());
            retarget(action, [this] { UndoOwn(); });
        } else if (name == QLatin1String("edit-redo") && (windowed_ || !isRedoAvailable())) {
            action->setEnabled(!isReadOnly() && !redo_.empty());
            retarget(action, [this] { RedoOwn(); });
        } else if (!windowed_)
            continue;
        else if (name == QLatin1String("edit-copy"))
            retarget(action, [this] { CopySelection(); });
        else if (name == QLatin1String("edit-cut"))
            retarget(action, [this] {
                CopySelection();
                DeleteSelection();
            });
        else if (name == QLatin1String("edit-delete"))
            retarget(action, [this] { DeleteSelection(); });
        else if (name == QLatin1String("select-all"))
            retarget(action, [this] { SetSelection(0, Length()); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// A drop from elsewhere takes the paste's path: the text laid out as a window, and read from
// another program without waiting for it. Qt's own moves a selection within the box.
void TEdit::dropEvent(QDropEvent* event) {
    if (isReadOnly() || event->source() == this ||
        !event->mimeData()->hasFormat(QStringLiteral("text/plain"))) {
        QLineEdit::dropEvent(event);
        return;
    }
    const qsizetype at = WindowStart() + QLineEdit::cursorPositionAt(event->position().toPoint());
    event->acceptProposedAction();
    RunHandler([&] {
        RequestDropUtf8(*event, this, [this, at](std::optional<QByteArray> utf8) {
            if (utf8 && !isReadOnly())
                RunHandler([&] {
                    MoveCaret(at);
                    PasteUtf8(*utf8, false);
                });
        });
    });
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

EditTextBatch::EditTextBatch() {
    ++batchDepth;
}

EditTextBatch::~EditTextBatch() {
    --batchDepth;
}

void ShowPendingEditTexts() {
    while (!pendingEdits->empty())
        pendingEdits->back()->ShowBytes();
}
