#include "Button.h"

#include "Handlers.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPen>

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (OnClick)
            RunHandler(OnClick);
    });
}

void TButton::SetCaptionStyle(CaptionStyle style) {
    underlined_ = style == CaptionStyle::Underlined;
    QFont shown = font();
    shown.setBold(style == CaptionStyle::Bold);
    shown.setUnderline(underlined_);
    setFont(shown);
}

void TButton::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!plain) {
        QPushButton::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        click();
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        focusNextPrevChild(true);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        focusNextPrevChild(false);
        break;
    default:
        QPushButton::keyPressEvent(event);
    }
}

void TButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    if (!hasFocus())
        return;
    // The style's sign of the focus is a thin outline changing colour, too
    // faint to find at a glance.
    constexpr int frameWidth = 2;
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Highlight), frameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawRect(QRectF(rect()).adjusted(frameWidth / 2.0, frameWidth / 2.0, -frameWidth / 2.0,
                                             -frameWidth / 2.0));
}
