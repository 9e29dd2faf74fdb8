#include "Edit.h"

#include "AnsiCodePage.h"

#include <QFocusEvent>
#include <limits>

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(std::numeric_limits<int>::max());
}

std::string TEdit::TextBytes() const {
    return EncodeAnsi(text());
}

void TEdit::SetTextBytes(const std::string& bytes) {
    setText(DecodeAnsi(bytes));
    setCursorPosition(0);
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
