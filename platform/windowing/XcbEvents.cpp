#include "XcbEvents.h"

#include <QCoreApplication>
#include <QGuiApplication>

xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

XcbEventFilter::XcbEventFilter() {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

XcbEventFilter::~XcbEventFilter() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool IsPropertyChange(std::uint8_t type, const xcb_generic_event_t& event, xcb_window_t window,
                      xcb_atom_t atom) {
    if (type != XCB_PROPERTY_NOTIFY)
        return false;
    const auto& property = reinterpret_cast<const xcb_property_notify_event_t&>(event);
    return property.window == window && property.atom == atom;
}

bool XcbEventFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto& event = *static_cast<const xcb_generic_event_t*>(message);
    return XcbEvent(event.response_type & 0x7f, event);
}
