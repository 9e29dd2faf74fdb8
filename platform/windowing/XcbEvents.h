#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <xcb/xcb.h>

// Qt's own connection to the X server; none elsewhere (Wayland or offscreen, say).
xcb_connection_t* X11Connection();

// Whether an event of the given type tells that window's property atom changed.
bool IsPropertyChange(std::uint8_t type, const xcb_generic_event_t& event, xcb_window_t window,
                      xcb_atom_t atom);

// Sees every X event that Qt receives, for as long as it exists; under X11 only.
class XcbEventFilter : public QAbstractNativeEventFilter {
public:
    XcbEventFilter();
    ~XcbEventFilter() override;
    XcbEventFilter(const XcbEventFilter&) = delete;
    XcbEventFilter& operator=(const XcbEventFilter&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) final;

protected:
    // One event, with its type (without the bit that marks a sent event); true keeps it from Qt.
    virtual bool XcbEvent(std::uint8_t type, const xcb_generic_event_t& event) = 0;
};
