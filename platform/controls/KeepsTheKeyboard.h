#pragma once

#include <QObject>

class QWidget;

// A compositor gives the keyboard to whichever window is clicked, also to the
// window that an open box blocks, where no key does anything; as under X11,
// the box then asks for the activation itself. Owned by the box.
class KeepsTheKeyboard : public QObject {
public:
    KeepsTheKeyboard(QWidget& box, QWidget& behind);

private:
    void Activate();

    QWidget& box_;
};
