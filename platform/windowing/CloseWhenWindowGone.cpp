#include "CloseWhenWindowGone.h"

#include "WindowFrame.h"

#include <QWidget>
#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t WmStateAtom() {
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return XCB_ATOM_NONE;
    const char name[] = "WM_STATE";
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

CloseWhenWindowGone::CloseWhenWindowGone(QWidget& widget, bool alsoWhenWithdrawn)
    : widget_(&widget), window_(widget.winId()), alsoWhenWithdrawn_(alsoWhenWithdrawn) {
    if (alsoWhenWithdrawn_)
        wmState_ = WmStateAtom();
}

bool CloseWhenWindowGone::XcbEvent(std::uint8_t type, const xcb_generic_event_t& event) {
    if (!widget_)
        return false;
    const void* message = &event;
    switch (type) {
    case XCB_DESTROY_NOTIFY:
        // Also where a parent's destruction took the window with it.
        if (static_cast<const xcb_destroy_notify_event_t*>(message)->window == window_)
            // After the event, not inside Qt's dispatch of it.
            QMetaObject::invokeMethod(widget_, &QWidget::close, Qt::QueuedConnection);
        break;
    case XCB_UNMAP_NOTIFY:
    case XCB_PROPERTY_NOTIFY: {
        if (!alsoWhenWithdrawn_)
            break;
        const bool unmapped =
            type == XCB_UNMAP_NOTIFY &&
            static_cast<const xcb_unmap_notify_event_t*>(message)->window == window_;
        // A window manager gives up a window that another program unmaps: it takes its state.
        const bool stateChanged = IsPropertyChange(type, event, window_, wmState_);
        if (unmapped || stateChanged)
            QMetaObject::invokeMethod(
                widget_,
                [widget = widget_] {
                    // Qt's own hide unmaps a widget that is no longer visible.
                    if (widget && widget->isVisible() && WindowWithdrawn(*widget))
                        widget->close();
                },
                Qt::QueuedConnection);
        break;
    }
    default:
        break;
    }
    return false;
}
