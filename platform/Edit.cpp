#include "Edit.h"

#include "AnsiText.h"

#include <QFocusEvent>
#include <limits>

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(std::numeric_limits<int>::max());
}

std::string TEdit::TextBytes() const {
    return TextToAnsi(text());
}

void TEdit::SetTextBytes(const std::string& bytes) {
    setText(AnsiToText(bytes));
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
