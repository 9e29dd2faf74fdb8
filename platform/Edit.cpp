/*
 * Extends QLineEdit to very long ANSI texts by keeping the whole text as bytes and, above
 * WholeShownLength, giving the widget just a window of it. The bytes live in bytes_ or, while
 * source_ is set, in an outside source that is read through TextView. Program writes go through
 * MarkPending and ShowBytes, or wait in pendingEdits during a batch; the user's edits come back
 * through TakeWidgetText or go through Edited. In windowed mode caret_ and anchor_ are positions
 * in the whole text, and windowStart_ translates them to the widget's. The flag showing_ marks the
 * box's own writes to the widget, so its signals are not taken for user input.
 */
#include "Edit.h"

#include "AnsiCodePage.h"
#include "Application.h"
#include "ClipboardText.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGlobalStatic>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <algorithm>
#include <limits>
#include <new>
#include <vector>

namespace {

// All on the GUI thread, like the widgets themselves.
int batchDepth = 0;
// Boxes whose new text is not shown yet. MarkPending adds a box only while its pending_ is false,
// so none is listed twice.
Q_GLOBAL_STATIC(std::vector<TEdit*>, pendingEdits)

// The window moves once the caret comes this close to an edge that is not the text's.
constexpr qsizetype WindowMargin = TEdit::WindowLength / 4;

// Spare room in a long text's buffer, so that typing into it moves bytes but copies no buffer.
constexpr std::size_t TypingRoom = std::size_t{64} << 10;

} // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    // QLineEdit's default limit of 32767 characters would cut longer texts short.
    setMaxLength(std::numeric_limits<int>::max());
    // Typing, undo and drops all arrive here; ShowBytes, ShowWindowAround and Edited set showing_
    // so that their setText does not.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!showing_)
            TakeWidgetText(text);
    });
    // Also Qt's own changes outside this box's events: undo from the context menu, say.
    const auto caretMoved = [this] {
        if (windowed_ && !showing_)
            TakeWidgetCaret();
    };
    connect(this, &QLineEdit::cursorPositionChanged, this, caretMoved);
    connect(this, &QLineEdit::selectionChanged, this, caretMoved);
}

TEdit::~TEdit() {
    // A destroyed box left in the list would be called by ShowPendingEditTexts.
    if (pending_)
        std::erase(*pendingEdits, this);
}

std::string TEdit::TextBytes() const {
    return std::string(TextView());
}

// The view points into bytes_ or into the source's own memory, so it must not be used after the
// text changes.
std::string_view TEdit::TextView() const {
    return source_ ? source_->EditBytes() : std::string_view(bytes_);
}

// Copies a source's text into bytes_ first, so that the caller can write to it without touching
// the source. The widget and revision_ are left as they are.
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

// Only the pointer is kept, so the source has to stay alive until the box gets another text or
// Release is called.
void TEdit::SetTextSource(const EditBytesSource* source) {
    source_ = source;
    // Swapping with an empty string gives the memory back; clear() would keep the capacity of a
    // long text.
    std::string().swap(bytes_);
    MarkPending();
}

void TEdit::Release(const EditBytesSource* source) noexcept {
    // A box that has since moved on to another text or source is not affected.
    if (source_ != source)
        return;
    try {
        bytes_ = source_->EditBytes();
    } catch (const std::bad_alloc&) {
        // A source goes when the window does; a box that cannot copy it is left empty
        // rather than ending the program on its way out.
        std::string().swap(bytes_);
        ++revision_;
        pending_ = true;
    }
    source_ = nullptr;
}

// Returns the current text and lets the source stand in for it. The widget is not redrawn and
// revision_ does not change, so the source has to give the same text as the one handed over.
std::string TEdit::HandOverBytes(const EditBytesSource* source) {
    // The old source is read before source_ is replaced below.
    std::string bytes = source_ ? std::string(source_->EditBytes()) : std::move(bytes_);
    std::string().swap(bytes_);
    source_ = source;
    return bytes;
}

// The new bytes count at once for TextView and revision_; only the display waits while a batch is
// open. Several writes in one batch thus cost one redraw, with the last text.
void TEdit::MarkPending() {
    ++revision_;
    if (batchDepth == 0) {
        ShowBytes();
    } else if (!pending_) {
        pending_ = true;
        pendingEdits->push_back(this);
    }
}

void TEdit::ShowBytes() {
    // Leaves the list before anything else, so that OnChange, called at the end, can queue this
    // box again.
    if (pending_) {
        pending_ = false;
        std::erase(*pendingEdits, this);
    }
    windowed_ = Length() > WholeShownLength;
    if (windowed_) {
        anchor_ = caret_ = 0;
        ShowWindowAround(0);
    } else {
        const QScopedValueRollback<bool> showing(showing_, true);
        QLineEdit::setText(DecodeAnsi(TextView()));
        QLineEdit::setCursorPosition(0);
    }
    Changed(false);
}

// Centres the window on the caret as far as the text allows: a caret at 0 gives start 0, one at
// the end gives Length() - WindowLength, so the last window is full too. Callers set caret_ and
// anchor_ first, as ShowSelection reads them. setText also clears QLineEdit's undo history, so
// undo does not reach back across a move of the window.
void TEdit::ShowWindowAround(qsizetype caret) {
    const qsizetype length = Length();
    windowStart_ = std::clamp<qsizetype>(caret - WindowLength / 2, 0,
                                         std::max<qsizetype>(0, length - WindowLength));
    const qsizetype shown = std::min(length - windowStart_, WindowLength);
    shownLength_ = shown;
    {
        const QScopedValueRollback<bool> showing(showing_, true);
        QLineEdit::setText(DecodeAnsi(TextView().substr(static_cast<std::size_t>(windowStart_),
                                                        static_cast<std::size_t>(shown))));
    }
    ShowSelection();
}

// The widget shows the part of the selection that lies in its window.
void TEdit::ShowSelection() {
    const QScopedValueRollback<bool> showing(showing_, true);
    const qsizetype shown = QLineEdit::text().size();
    // With the window at 1000 and a selection from 200 to 1030, the anchor is clamped to 0 and the
    // caret becomes 30, so the widget marks its first 30 characters.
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
        // The first edit by the user detaches the box from its source; from here on the text is
        // the box's own.
        source_ = nullptr;
        bytes_ = EncodeAnsi(text);
        if (text.size() > WholeShownLength) {
            // Qt took a long text itself (a drop, say): a window from the next event on.
            windowed_ = true;
            windowStart_ = 0;
            shownLength_ = text.size();
            TakeWidgetCaret();
            ShowWindowLater();
        }
    } else {
        // Only the middle of the window changed: keep what is the same before and after it.
        const QString before = DecodeAnsi(TextView().substr(
            static_cast<std::size_t>(windowStart_), static_cast<std::size_t>(shownLength_)));
        const qsizetype limit = std::min(before.size(), text.size());
        // The common start and end are stripped. From "abcd" to "abXd" head is 2 and tail 1, so
        // one byte is replaced by "X".
        qsizetype head = 0;
        while (head < limit && before[head] == text[head])
            ++head;
        qsizetype tail = 0;
        // The tail may not run into the head. From "aa" to "aaa" head is 2 and limit - head is 0,
        // so tail stays 0 and one "a" is inserted; without the bound the same characters would be
        // counted twice.
        while (tail < limit - head &&
               before[before.size() - 1 - tail] == text[text.size() - 1 - tail])
            ++tail;
        const std::string middle = EncodeAnsi(text.sliced(head, text.size() - head - tail));
        const qsizetype removed = before.size() - head - tail;
        Splice(windowStart_ + head, removed, middle);
        // Tracks how many of the text's bytes the window stands for, which the next change needs
        // to find its "before".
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
    // Queued on this box, so the call is dropped if the box is destroyed first. windowed_ is
    // tested when the call runs, as a short text may have been set by then.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (windowed_)
                ShowWindowAround(caret_);
        },
        Qt::QueuedConnection);
}

// Translates the widget's caret and selection into positions in the whole text. With windowStart_
// at 1000, a widget selection from 5 to 9 with the caret at 5 gives caret_ 1005 and anchor_ 1009.
void TEdit::TakeWidgetCaret() {
    const qsizetype caret = QLineEdit::cursorPosition();
    qsizetype anchor = caret;
    // QLineEdit reports only the start and length of a selection; the anchor is the end where the
    // caret is not.
    if (QLineEdit::hasSelectedText()) {
        const qsizetype start = QLineEdit::selectionStart();
        anchor = caret == start ? start + QLineEdit::selectionLength() : start;
    }
    const qsizetype shown = QLineEdit::text().size();
    const bool anchorOutside = anchor_ < windowStart_ || anchor_ > windowStart_ + shown;
    // A selection that began outside the window still begins there.
    const bool keepsAnchor = anchor != caret && anchorOutside &&
                             anchor == std::clamp<qsizetype>(anchor_ - windowStart_, 0, shown);
    caret_ = windowStart_ + caret;
    if (!keepsAnchor)
        anchor_ = windowStart_ + anchor;
}

void TEdit::KeepWindowAroundCaret() {
    if (!windowed_)
        return;
    // An edge that is also the text's own start or end never moves the window, as there is nothing
    // beyond it to show.
    const qsizetype end = windowStart_ + QLineEdit::text().size();
    if ((caret_ - windowStart_ < WindowMargin && windowStart_ > 0) ||
        (end - caret_ < WindowMargin && end < Length()))
        ShowWindowAround(caret_);
}

// OnChange hears of program and user changes alike, OnPlayerChange only of the user's, and always
// after OnChange.
void TEdit::Changed(bool byPlayer) {
    if (OnChange)
        OnChange();
    if (byPlayer && OnPlayerChange)
        OnPlayerChange();
}

// QLineEdit::text is not virtual, so a call through a QLineEdit pointer gets only the window. In
// windowed mode this decodes the whole text on each call.
QString TEdit::text() const {
    return windowed_ ? DecodeAnsi(TextView()) : QLineEdit::text();
}

qsizetype TEdit::Caret() const {
    return windowed_ ? caret_ : QLineEdit::cursorPosition();
}

// Without a selection the anchor equals the caret, so callers can take the two as a range that may
// be empty.
qsizetype TEdit::Anchor() const {
    if (windowed_)
        return anchor_;
    if (!QLineEdit::hasSelectedText())
        return QLineEdit::cursorPosition();
    const qsizetype start = QLineEdit::selectionStart();
    return QLineEdit::cursorPosition() == start ? start + QLineEdit::selectionLength() : start;
}

QString TEdit::selectedText() const {
    if (!windowed_)
        return QLineEdit::selectedText();
    const auto [from, to] = std::minmax({anchor_, caret_});
    return DecodeAnsi(
        TextView().substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
}

void TEdit::MoveCaret(qsizetype caret, bool keepAnchor) {
    SetSelection(keepAnchor ? Anchor() : caret, caret);
}

// Positions count in the whole text and are clamped to it. The caret may lie before the anchor,
// which makes a selection that extends to the left.
void TEdit::SetSelection(qsizetype anchor, qsizetype caret) {
    const qsizetype length = Length();
    anchor = std::clamp<qsizetype>(anchor, 0, length);
    caret = std::clamp<qsizetype>(caret, 0, length);
    if (!windowed_) {
        if (anchor == caret)
            QLineEdit::setCursorPosition(static_cast<int>(caret));
        else if (anchor == 0 && caret == length)
            QLineEdit::selectAll();
        else
            QLineEdit::setSelection(static_cast<int>(anchor), static_cast<int>(caret - anchor));
        return;
    }
    anchor_ = anchor;
    caret_ = caret;
    const qsizetype end = windowStart_ + QLineEdit::text().size();
    // Only the caret has to be visible; the anchor may stay outside, where ShowSelection clamps
    // it.
    if (caret < windowStart_ || caret > end)
        ShowWindowAround(caret);
    else
        ShowSelection();
    KeepWindowAroundCaret();
}

// In place while the buffer has room; else into one new buffer with room to type on.
void TEdit::Splice(qsizetype from, qsizetype count, std::string_view bytes) {
    // Views the old bytes until the new buffer is complete, so source_ and bytes_ may only be
    // replaced after the last append. If reserving the buffer fails, the text is still unchanged.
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

// The caret ends up behind the new bytes: replacing 10 to 14 with three bytes puts it at 13.
void TEdit::Replace(qsizetype from, qsizetype to, std::string_view bytes) {
    Splice(from, to - from, bytes);
    Edited(from + static_cast<qsizetype>(bytes.size()));
}

// Takes over a finished text without copying it, for callers that have built the whole in one
// buffer.
void TEdit::Adopt(std::string whole, qsizetype caret) {
    source_ = nullptr;
    bytes_ = std::move(whole);
    Edited(caret);
}

// The common end of edits made on the bytes instead of in the widget. It drops a waiting redraw,
// decides anew whether the text needs a window, clears the selection and reports a user change.
void TEdit::Edited(qsizetype caret) {
    ++revision_;
    if (pending_) {
        pending_ = false;
        std::erase(*pendingEdits, this);
    }
    windowed_ = Length() > WholeShownLength;
    anchor_ = caret_ = caret;
    if (windowed_) {
        ShowWindowAround(caret);
    } else {
        const QScopedValueRollback<bool> showing(showing_, true);
        QLineEdit::setText(DecodeAnsi(TextView()));
        QLineEdit::setCursorPosition(static_cast<int>(caret));
    }
    Changed(true);
}

void TEdit::insert(const QString& text) {
    // The braces make minmax return values; given two arguments it would return references to
    // temporaries that are gone after this line.
    const auto [from, to] = std::minmax({Anchor(), Caret()});
    // The length is what the text will have: 100 characters with 10 selected and 5 new ones make
    // 95. A short result goes through QLineEdit, which keeps undo working and reports back through
    // TakeWidgetText.
    if (!windowed_ && Length() - (to - from) + text.size() <= WholeShownLength)
        QLineEdit::insert(text);
    else
        Replace(from, to, EncodeAnsi(text));
}

void TEdit::Paste(QClipboard::Mode mode) {
    if (isReadOnly())
        return;
    // Running as a handler means that an error, such as too little memory for a huge clipboard, is
    // shown and does not pass through Qt.
    RunHandler([&] {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
        if (!data || !data->hasText())
            return;
        const QByteArray utf8 = ClipboardUtf8(*data);
        const auto [from, to] = std::minmax({Anchor(), Caret()});
        // UTF-8 takes at least one byte a character, so the estimate can be too high but not too
        // low.
        if (!windowed_ && Length() - (to - from) + utf8.size() <= WholeShownLength) {
            // As a plain QLineEdit pastes, undo step included.
            if (mode == QClipboard::Clipboard)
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
        // The view of the old text is no longer needed here, so Adopt may replace the buffer
        // behind it.
        Adopt(std::move(joined), from + static_cast<qsizetype>(pasted));
    });
}

// Uses anchor_ and caret_ directly, which follow the widget only in windowed mode; the same goes
// for DeleteSelection.
void TEdit::CopySelection() {
    const auto [from, to] = std::minmax({anchor_, caret_});
    if (from == to)
        return;
    QGuiApplication::clipboard()->setMimeData(ClipboardDataOf(
        TextView().substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from))));
}

void TEdit::DeleteSelection() {
    const auto [from, to] = std::minmax({anchor_, caret_});
    if (from != to)
        Replace(from, to, {});
}

bool TEdit::event(QEvent* event) {
    const bool handled = QLineEdit::event(event);
    // Any event may have moved the widget's caret, so the whole-text position is taken over after
    // Qt has handled it, and only then may the window move.
    if (windowed_ && !showing_) {
        TakeWidgetCaret();
        KeepWindowAroundCaret();
    }
    return handled;
}

void TEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // A mouse click places the caret itself, and coming back from another window or a menu must
    // keep the selection. Other ways in, such as Tab, select the text so that typing replaces it.
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        break;
    default:
        selectAll();
    }
}

// Keys that reach past the window, in a windowed text; true when handled here.
bool TEdit::HandleWholeTextKey(QKeyEvent* event) {
    using K = QKeySequence;
    // Tested before the windowed check, because a paste can make a short text long.
    if (event == K::Paste) {
        Paste();
        return true;
    }
    if (!windowed_)
        return false;
    // The commands below start from caret_ and anchor_, so they are brought up to date with the
    // widget first.
    TakeWidgetCaret();
    const qsizetype end = Length();
    if (event == K::SelectAll)
        SetSelection(0, end);
    else if (event == K::MoveToStartOfLine || event == K::MoveToStartOfBlock ||
             event == K::MoveToStartOfDocument)
        MoveCaret(0);
    else if (event == K::MoveToEndOfLine || event == K::MoveToEndOfBlock ||
             event == K::MoveToEndOfDocument)
        MoveCaret(end);
    else if (event == K::SelectStartOfLine || event == K::SelectStartOfBlock ||
             event == K::SelectStartOfDocument)
        MoveCaret(0, true);
    else if (event == K::SelectEndOfLine || event == K::SelectEndOfBlock ||
             event == K::SelectEndOfDocument)
        MoveCaret(end, true);
    else if (event == K::Copy)
        CopySelection();
    else if (event == K::Cut) {
        // Copying has to come first, as deleting clears the selection it reads.
        CopySelection();
        DeleteSelection();
    } else {
        // For the remaining keys Qt can act by itself unless the selection reaches past the
        // window; then it would erase only the part it shows.
        const qsizetype shown = QLineEdit::text().size();
        const bool reachesOut = anchor_ < windowStart_ || anchor_ > windowStart_ + shown;
        if (!reachesOut)
            return false;
        const bool erases = event == K::Delete || event == K::Backspace ||
                            event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
        if (erases) {
            DeleteSelection();
            return true;
        }
        // Typed over a selection: the whole selection goes, then Qt types.
        if (!event->text().isEmpty() && event->text().front().isPrint())
            DeleteSelection();
        // False although the text may have changed: the key itself is still to be typed by
        // QLineEdit.
        return false;
    }
    return true;
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        QKeyEvent sideways(event->type(), event->key() == Qt::Key_Up ? Qt::Key_Left : Qt::Key_Right,
                           event->modifiers(), event->text(), event->isAutoRepeat(),
                           static_cast<ushort>(event->count()));
        QLineEdit::keyPressEvent(&sideways);
        event->setAccepted(sideways.isAccepted());
        return;
    }
    // Alt with a character is an access key, and this box has none to offer.
    if ((event->modifiers() & Qt::AltModifier) && !event->text().isEmpty() &&
        event->text().front().isPrint()) {
        event->ignore();
        return;
    }
    if (!isReadOnly() && HandleWholeTextKey(event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::mouseReleaseEvent(QMouseEvent* event) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
        // The selection is dropped first, or Paste would replace it instead of inserting.
        QLineEdit::deselect();
        Paste(QClipboard::Selection);
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    // Qt has just put only the window's part of the selection on the mouse clipboard; this
    // replaces it with the whole. The caret is taken over here because event() does so only after
    // this handler returns.
    if (windowed_ && event->button() == Qt::LeftButton && clipboard->supportsSelection()) {
        TakeWidgetCaret();
        const auto [from, to] = std::minmax({anchor_, caret_});
        if (from != to)
            clipboard->setMimeData(
                ClipboardDataOf(TextView().substr(static_cast<std::size_t>(from),
                                                  static_cast<std::size_t>(to - from))),
                QClipboard::Selection);
    }
}

void TEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    if (!menu)
        return;
    // The menu's own actions know only the window; these know the whole text.
    const auto retarget = [this](QAction* action, auto act) {
        // Both disconnects are needed to take Qt's own slots off the action; a slot left connected
        // would run beside the new one, and a paste would happen twice.
        action->disconnect(this);
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, act);
    };
    for (QAction* action : menu->actions()) {
        // Actions are told apart by the object names Qt gives them, as their captions change with
        // the language. Those not named here, such as undo, keep Qt's behaviour.
        const QString name = action->objectName();
        if (name == QLatin1String("edit-paste"))
            retarget(action, [this] { Paste(); });
        else if (!windowed_)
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
    // popup() returns while the menu is still open, so the menu has to delete itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Batches may be nested; texts set while the depth is above 0 wait in pendingEdits.
EditTextBatch::EditTextBatch() {
    ++batchDepth;
}

// Only lowers the depth. The waiting texts are shown by ShowPendingEditTexts, not from this
// destructor.
EditTextBatch::~EditTextBatch() {
    --batchDepth;
}

void ShowPendingEditTexts() {
    // ShowBytes takes its box off the list, and the OnChange it calls may add or destroy boxes, so
    // the list is looked at afresh each time instead of being iterated.
    while (!pendingEdits->empty())
        pendingEdits->back()->ShowBytes();
}
