#include "Edit.h"

#include "AnsiCodePage.h"

#include <QFocusEvent>
#include <QScopedValueRollback>
#include <algorithm>
#include <limits>
#include <vector>

namespace {

// All on the GUI thread, like the widgets themselves.
int batchDepth = 0;
std::vector<TEdit*> pendingEdits;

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
        std::erase(pendingEdits, this);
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
        pendingEdits.push_back(this);
    }
}

void TEdit::ShowBytes() {
    if (pending_) {
        pending_ = false;
        std::erase(pendingEdits, this);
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
        std::erase(pendingEdits, this);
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

EditTextBatch::EditTextBatch() {
    ++batchDepth;
}

EditTextBatch::~EditTextBatch() {
    --batchDepth;
}

void ShowPendingEditTexts() {
    while (!pendingEdits.empty())
        pendingEdits.back()->ShowBytes();
}
