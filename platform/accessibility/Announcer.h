#pragma once

#include <QString>
#include <QWidget>

// A window's voice for screen readers: an invisible child of the window that
// assistive technology meets as a notification, and speaks each time it is
// raised, also when the text is the same as the last. It takes no focus and
// no input, draws nothing, and is in no tab order.
class TAnnouncer : public QWidget {
    Q_OBJECT

public:
    explicit TAnnouncer(QWidget* window);

    // The text last announced; empty before the first.
    QString Text() const;
    // Raises the text as a notification now.
    void Announce(const QString& text);
    // Raises the last text again if it was raised while accessibility was off, and so heard by
    // nobody; once only.
    void RetellUnheard();

private:
    bool unheard_ = false;
};
