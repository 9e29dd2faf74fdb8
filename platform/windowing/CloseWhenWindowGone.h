#pragma once

#include "XcbEvents.h"

#include <QPointer>

class QWidget;

// While it exists, the widget closes as by its close button when another program
// destroys its X window (xdotool windowclose, say), or the window of a parent
// that another program put it in, rather than standing on as a window that no
// longer exists; a modal box would otherwise hold the application for good, and
// a main window would run on unseen.
class CloseWhenWindowGone : public XcbEventFilter {
public:
    // alsoWhenWithdrawn: it closes as well when another program unmaps it (see
    // WindowWithdrawn), which hides a modal box from sight but not from the
    // application.
    explicit CloseWhenWindowGone(QWidget& widget, bool alsoWhenWithdrawn = false);

protected:
    bool XcbEvent(std::uint8_t type, const xcb_generic_event_t& event) override;

private:
    QPointer<QWidget> widget_;
    quintptr window_;
    bool alsoWhenWithdrawn_;
    quint32 wmState_ = 0;
};
