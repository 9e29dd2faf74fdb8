#include "Edit.h"

#include "AnsiCodePage.h"

#include <QFocusEvent>
#include <QFont>
#include <QGlobalStatic>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <algorithm>
#include <limits>
#include <vector>

namespace {

// All on the GUI thread, like the widgets themselves.
int batchDepth = 0;
Q_GLOBAL_STATIC(std::vector<TEdit*>, pendingEdits)

// Longer than any word. Qt shapes a whole line each time it lays it out and each time it
// paints it; a longer text goes unshaped (no kerning, no ligatures), which takes half the time.
constexpr qsizetype ShapedLength = 4096;

} // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!showing_)
            TakeWidgetText(text);
    });
}

TEdit::~TEdit() {
    if (pending_)
        std::erase(*pendingEdits, this);
}

std::string TEdit::TextBytes() const {
    return source_ ? std::string(source_->EditBytes()) : bytes_;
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

void TEdit::Release(const EditBytesSource* source) {
    if (source_ != source)
        return;
    bytes_ = source_->EditBytes();
    source_ = nullptr;
}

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
    if (pending_) {
        pending_ = false;
        std::erase(*pendingEdits, this);
    }
    const QScopedValueRollback<bool> showing(showing_, true);
    const QString text = DecodeAnsi(source_ ? source_->EditBytes() : bytes_);
    // A font change lays the text out again: change it while the text is short.
    const bool unshaped = text.size() > ShapedLength;
    if (unshaped && !unshaped_)
        SetUnshaped(true);
    setText(text);
    if (!unshaped && unshaped_)
        SetUnshaped(false);
    setCursorPosition(0);
}

void TEdit::SetUnshaped(bool unshaped) {
    unshaped_ = unshaped;
    QFont shown = font();
    const auto strategy = shown.styleStrategy();
    shown.setStyleStrategy(unshaped ? QFont::StyleStrategy(strategy | QFont::PreferNoShaping)
                                    : QFont::StyleStrategy(strategy & ~QFont::PreferNoShaping));
    setFont(shown);
}

// Typing, pasting, undo: the widget's own change is the newest text.
void TEdit::TakeWidgetText(const QString& text) {
    source_ = nullptr;
    bytes_ = EncodeAnsi(text);
    ++revision_;
    // What the player makes short looks as any word does; a long paste stays as laid out.
    if (unshaped_ && text.size() <= ShapedLength)
        SetUnshaped(false);
    if (pending_) {
        pending_ = false;
        std::erase(*pendingEdits, this);
    }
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
    QLineEdit::keyPressEvent(event);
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
