#include "WindowFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

namespace {

template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

struct Atoms {
    xcb_atom_t frameExtents, requestFrameExtents, supportingWmCheck, supported, currentDesktop,
        workArea;
};

// Interned once per connection, all in one round trip.
const Atoms& AtomsOf(xcb_connection_t* connection) {
    static xcb_connection_t* internedFor = nullptr;
    static Atoms atoms{};
    if (internedFor == connection)
        return atoms;
    const char* const names[] = {"_NET_FRAME_EXTENTS",       "_NET_REQUEST_FRAME_EXTENTS",
                                 "_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED",
                                 "_NET_CURRENT_DESKTOP",     "_NET_WORKAREA"};
    xcb_intern_atom_cookie_t cookies[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i)
        cookies[i] = xcb_intern_atom(connection, 0, std::strlen(names[i]), names[i]);
    xcb_atom_t* fields[] = {&atoms.frameExtents,      &atoms.requestFrameExtents,
                            &atoms.supportingWmCheck, &atoms.supported,
                            &atoms.currentDesktop,    &atoms.workArea};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        const Owned<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, cookies[i], nullptr), &std::free);
        *fields[i] = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }
    internedFor = connection;
    return atoms;
}

xcb_get_property_cookie_t Ask(xcb_connection_t* connection, xcb_window_t window,
                              xcb_atom_t property, xcb_atom_t type, std::uint32_t count) {
    return xcb_get_property(connection, 0, window, property, type, 0, count);
}

// The 32-bit values of a property asked for; empty when it is not set.
std::vector<std::uint32_t> Values(xcb_connection_t* connection, xcb_get_property_cookie_t asked,
                                  xcb_atom_t type) {
    const Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, asked, nullptr),
                                                &std::free);
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

std::vector<std::uint32_t> Values(xcb_connection_t* connection, xcb_window_t window,
                                  xcb_atom_t property, xcb_atom_t type, std::uint32_t count) {
    return Values(connection, Ask(connection, window, property, type, count), type);
}

xcb_window_t RootOf(xcb_connection_t* connection, xcb_get_geometry_cookie_t asked) {
    const Owned<xcb_get_geometry_reply_t> reply(xcb_get_geometry_reply(connection, asked, nullptr),
                                                &std::free);
    return reply ? reply->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

bool WindowManagerSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t hint) {
    const Atoms& atoms = AtomsOf(connection);
    const auto askedCheck = Ask(connection, root, atoms.supportingWmCheck, XCB_ATOM_WINDOW, 1);
    const auto askedSupported = Ask(connection, root, atoms.supported, XCB_ATOM_ATOM, 4096);
    const auto check = Values(connection, askedCheck, XCB_ATOM_WINDOW);
    const auto supported = Values(connection, askedSupported, XCB_ATOM_ATOM);
    // A window manager that has quit may leave _NET_SUPPORTED behind; its check window goes.
    if (check.empty() ||
        Values(connection, check[0], atoms.supportingWmCheck, XCB_ATOM_WINDOW, 1) != check)
        return false;
    return std::find(supported.begin(), supported.end(), hint) != supported.end();
}

QMargins AsMargins(const std::vector<std::uint32_t>& extents) {
    // _NET_FRAME_EXTENTS reads left, right, top, bottom.
    return QMargins(static_cast<int>(extents[0]), static_cast<int>(extents[2]),
                    static_cast<int>(extents[1]), static_cast<int>(extents[3]));
}

QRect Scaled(QRect rect, qreal scale) {
    return QRect(static_cast<int>(std::lround(rect.x() * scale)),
                 static_cast<int>(std::lround(rect.y() * scale)),
                 static_cast<int>(std::lround(rect.width() * scale)),
                 static_cast<int>(std::lround(rect.height() * scale)));
}

} // namespace

QMargins FrameExtents(QWidget& window) {
    xcb_connection_t* connection = X11Connection();
    if (!connection) {
        // Elsewhere Qt knows the frame once the window is exposed, and none before.
        const QRect outer = window.frameGeometry(), inner = window.geometry();
        const qreal scale = window.devicePixelRatioF();
        return QMargins(static_cast<int>(std::lround((inner.left() - outer.left()) * scale)),
                        static_cast<int>(std::lround((inner.top() - outer.top()) * scale)),
                        static_cast<int>(std::lround((outer.right() - inner.right()) * scale)),
                        static_cast<int>(std::lround((outer.bottom() - inner.bottom()) * scale)));
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    const Atoms& atoms = AtomsOf(connection);
    const xcb_atom_t extents = atoms.frameExtents;
    const auto askedExtents = Ask(connection, id, extents, XCB_ATOM_CARDINAL, 4);
    const xcb_window_t root = RootOf(connection, xcb_get_geometry(connection, id));
    if (auto known = Values(connection, askedExtents, XCB_ATOM_CARDINAL); known.size() == 4)
        return AsMargins(known);
    const xcb_atom_t request = atoms.requestFrameExtents;
    if (root == XCB_WINDOW_NONE || !WindowManagerSupports(connection, root, request))
        return {};
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // The window manager answers by setting the property; a busy one may take a while.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto answer = Values(connection, id, extents, XCB_ATOM_CARDINAL, 4); answer.size() == 4)
            return AsMargins(answer);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return {};
}

QRect DeviceAvailableArea(QWidget& window) {
    QScreen* screen = window.screen();
    const qreal scale = window.devicePixelRatioF();
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return Scaled(screen->availableGeometry(), scale);
    const xcb_window_t root =
        RootOf(connection, xcb_get_geometry(connection, static_cast<xcb_window_t>(window.winId())));
    if (root == XCB_WINDOW_NONE)
        return Scaled(screen->availableGeometry(), scale);
    const Atoms& atoms = AtomsOf(connection);
    const auto askedRoot = xcb_get_geometry(connection, root);
    const auto askedDesktop = Ask(connection, root, atoms.currentDesktop, XCB_ATOM_CARDINAL, 1);
    const auto askedWork = Ask(connection, root, atoms.workArea, XCB_ATOM_CARDINAL, 4096);
    const Owned<xcb_get_geometry_reply_t> rootGeometry(
        xcb_get_geometry_reply(connection, askedRoot, nullptr), &std::free);
    const auto desktop = Values(connection, askedDesktop, XCB_ATOM_CARDINAL);
    const auto work = Values(connection, askedWork, XCB_ATOM_CARDINAL);
    const QRect rootArea = rootGeometry ? QRect(0, 0, rootGeometry->width, rootGeometry->height)
                                        : Scaled(screen->geometry(), scale);
    // Qt's scaled sizes are rounded; a lone screen is the root window exactly.
    QRect area = QGuiApplication::screens().size() == 1
                     ? rootArea
                     : Scaled(screen->geometry(), scale) & rootArea;
    const std::size_t at = std::size_t{4} * (desktop.empty() ? 0 : desktop[0]);
    if (work.size() >= at + 4)
        area &= QRect(static_cast<int>(work[at]), static_cast<int>(work[at + 1]),
                      static_cast<int>(work[at + 2]), static_cast<int>(work[at + 3]));
    return area;
}
