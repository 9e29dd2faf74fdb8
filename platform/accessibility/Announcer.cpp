#include "Announcer.h"

#include <QAccessible>

TAnnouncer::TAnnouncer(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("Announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 1, 1);
    // Hidden until the first announcement: a screen reader speaks a
    // notification when it becomes showing, and there is nothing to say yet.
    hide();
}

QString TAnnouncer::Text() const {
    return accessibleName();
}

void TAnnouncer::Announce(const QString& text) {
    // Orca 43 speaks neither name changes nor announcement events from Qt 6.4,
    // but it does speak a notification that appears.
    hide();
    setAccessibleName(text);
    show();
    unheard_ = !QAccessible::isActive();
}

void TAnnouncer::RetellUnheard() {
    if (unheard_ && isVisible())
        Announce(Text());
}
