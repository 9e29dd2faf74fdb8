#include "Edit.h"

#include "AnsiCodePage.h"
#include "ClipboardText.h"
#include "EditMenu.h"
#include "Handlers.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGlobalStatic>
#include <QGuiApplication>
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
Q_GLOBAL_STATIC(std::vector<TEdit*>, pendingEdits)

// Spare room in a long text's buffer, so that typing into it moves bytes but copies no buffer.
constexpr std::size_t TypingRoom = std::size_t{64} << 10;

} // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(std::numeric_limits<int>::max());
    InstallAccessibilityFilter();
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
            history_.Seal();
    };
    connect(this, &QLineEdit::cursorPositionChanged, this, caretMoved);
    connect(this, &QLineEdit::selectionChanged, this, caretMoved);
}

TEdit::~TEdit() {
    NoLongerPending();
}

std::string TEdit::TextBytes() const {
    return std::string(TextView());
}

std::string_view TEdit::TextView() const {
    return source_ ? source_->EditBytes() : std::string_view(bytes_);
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
        history_.Clear();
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
    history_.Clear();
    if (batchDepth == 0) {
        ShowBytes();
    } else if (!pending_) {
        pending_ = true;
        pendingEdits->push_back(this);
    }
}

void TEdit::NoLongerPending() {
    if (pending_) {
        pending_ = false;
        std::erase(*pendingEdits, this);
    }
}

void TEdit::ShowBytes() {
    NoLongerPending();
    windowed_ = Length() > WholeShownLength;
    if (windowed_) {
        anchor_ = caret_ = 0;
        ShowWindowAround(0);
        TellWholeText();
    } else {
        const QScopedValueRollback<bool> showing(showing_, true);
        QLineEdit::setText(DecodeAnsi(TextView()));
        QLineEdit::setCursorPosition(0);
    }
    Changed(false);
}

void TEdit::Changed(bool byPlayer) {
    if (OnChange)
        OnChange();
    if (byPlayer && OnPlayerChange)
        OnPlayerChange();
}

QString TEdit::Decoded(qsizetype from, qsizetype to) const {
    return DecodeAnsi(
        TextView().substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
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

// An edit of [from, to) into inserted characters, made with the selection as it is.
void TEdit::Record(qsizetype from, qsizetype to, qsizetype inserted, Run run) {
    history_.Record(
        from,
        TextView().substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)),
        inserted, Anchor(), Caret(), run);
}

void TEdit::Replace(qsizetype from, qsizetype to, std::string_view bytes, Run run) {
    const QString removed = Told(from, to);
    const auto inserted = static_cast<qsizetype>(bytes.size());
    Record(from, to, inserted, run);
    Splice(from, to - from, bytes);
    Edited(from + inserted, from, removed, inserted);
}

void TEdit::Adopt(std::string whole, qsizetype from, qsizetype to, qsizetype caret) {
    const QString removed = Told(from, to);
    Record(from, to, caret - from, Run::Alone);
    source_ = nullptr;
    bytes_ = std::move(whole);
    Edited(caret, from, removed, caret - from);
}

void TEdit::Edited(qsizetype caret, qsizetype from, const QString& removed, qsizetype inserted) {
    ++revision_;
    NoLongerPending();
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
    if (windowed_ || wasWindowed)
        TellEdited(caret, from, removed, inserted);
    Changed(true);
}

bool TEdit::UndoOwn() {
    if (!history_.CanUndo() || isReadOnly())
        return false;
    const EditHistory::Change undone = *history_.Undo(TextView());
    Apply(undone);
    SetSelection(undone.anchor, undone.caret);
    return true;
}

bool TEdit::RedoOwn() {
    if (!history_.CanRedo() || isReadOnly())
        return false;
    Apply(*history_.Redo(TextView()));
    return true;
}

void TEdit::Apply(const EditHistory::Change& change) {
    const QString gone = Told(change.from, change.from + change.length);
    Splice(change.from, change.length, change.bytes);
    Edited(change.caret, change.from, gone, static_cast<qsizetype>(change.bytes.size()));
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
            action->setEnabled(!isReadOnly() && history_.CanUndo());
            retarget(action, [this] { UndoOwn(); });
        } else if (name == QLatin1String("edit-redo") && (windowed_ || !isRedoAvailable())) {
            action->setEnabled(!isReadOnly() && history_.CanRedo());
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
