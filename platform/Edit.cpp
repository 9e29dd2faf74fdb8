#include "Edit.h"

#include "AnsiCodePage.h"

#include <QFocusEvent>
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
    return bytes_;
}

void TEdit::SetTextBytes(const std::string& bytes) {
    bytes_ = bytes;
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
    setText(DecodeAnsi(bytes_));
    setCursorPosition(0);
}

// Typing, pasting, undo: the widget's own change is the newest text.
void TEdit::TakeWidgetText(const QString& text) {
    bytes_ = EncodeAnsi(text);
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
