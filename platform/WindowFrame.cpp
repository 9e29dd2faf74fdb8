#include "WindowFrame.h"

#include "Placement.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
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

bool IsWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void SendFrameRequest(xcb_connection_t* connection, xcb_window_t root, xcb_window_t id) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = AtomsOf(connection).requestFrameExtents;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

// Calls back from the event loop whenever the window manager sets the
// window's frame extents (Qt has then read the change as well), until the
// callback says it is done.
class FrameWatch : public QObject, public QAbstractNativeEventFilter {
public:
    FrameWatch(QWidget& window, std::function<bool()> changed)
        : QObject(&window), id_(static_cast<xcb_window_t>(window.winId())),
          atom_(AtomsOf(X11Connection()).frameExtents), changed_(std::move(changed)) {
        qApp->installNativeEventFilter(this);
    }
    ~FrameWatch() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
        if (property->window == id_ && property->atom == atom_)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (changed_())
                        deleteLater();
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    xcb_window_t id_;
    xcb_atom_t atom_;
    std::function<bool()> changed_;
};

// Places the window again when the frame it was placed with turns out wrong,
// which some window managers say only once they frame the window. Ends with
// the first real frame, so that later changes (a maximised window's, say) are
// the window manager's own.
void PlaceAgainWithTheRealFrame(QWidget& window, const Placer& place, QMargins used) {
    new FrameWatch(window, [&window, place, used] {
        const std::optional<QMargins> known = FrameExtents(window);
        if (!known || known->isNull())
            return false;
        if (*known != used) {
            const QRect placed =
                place(DeviceAvailableArea(window), *known, window.devicePixelRatioF());
            if (placed != window.geometry())
                window.setGeometry(placed);
        }
        return true;
    });
}

} // namespace

void RequestFrameExtents(QWidget& window) {
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = RootOf(connection, xcb_get_geometry(connection, id));
    if (root != XCB_WINDOW_NONE &&
        WindowManagerSupports(connection, root, AtomsOf(connection).requestFrameExtents))
        SendFrameRequest(connection, root, id);
}

std::optional<QMargins> FrameExtents(QWidget& window) {
    xcb_connection_t* connection = X11Connection();
    if (!connection) {
        // Elsewhere Qt knows the frame it draws once the window is shown, and none before.
        if (!window.isVisible() || !window.windowHandle() || !window.windowHandle()->handle())
            return std::nullopt;
        return FrameBetween(window.frameGeometry(), window.geometry(), window.devicePixelRatioF());
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    const Atoms& atoms = AtomsOf(connection);
    const xcb_atom_t extents = atoms.frameExtents;
    const auto askedExtents = Ask(connection, id, extents, XCB_ATOM_CARDINAL, 4);
    const xcb_window_t root = RootOf(connection, xcb_get_geometry(connection, id));
    if (auto known = Values(connection, askedExtents, XCB_ATOM_CARDINAL); known.size() == 4)
        return AsMargins(known);
    if (root == XCB_WINDOW_NONE)
        return QMargins();
    if (!WindowManagerSupports(connection, root, atoms.requestFrameExtents)) {
        // No window manager at all draws no frame; one that does not answer tells it on mapping.
        if (Values(connection, root, atoms.supportingWmCheck, XCB_ATOM_WINDOW, 1).empty())
            return QMargins();
        return std::nullopt;
    }
    // Asked when the window was made; a busy window manager may take a while to answer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (int attempt = 0; std::chrono::steady_clock::now() < deadline; ++attempt) {
        if (auto answer = Values(connection, id, extents, XCB_ATOM_CARDINAL, 4); answer.size() == 4)
            return AsMargins(answer);
        // A request lost (the window manager started after it) is sent again.
        if (attempt == 50)
            SendFrameRequest(connection, root, id);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return QMargins();
}

void PlaceOnShow(QWidget& window, const Placer& place) {
    const qreal scale = window.devicePixelRatioF();
    if (IsWayland()) {
        // The compositor places windows; the size is ours, and Qt's decoration
        // is known once the window is shown.
        window.resize(place(DeviceAvailableArea(window), {}, scale).size());
        QMetaObject::invokeMethod(
            &window,
            [&window, place] {
                if (auto frame = FrameExtents(window))
                    window.resize(
                        place(DeviceAvailableArea(window), *frame, window.devicePixelRatioF())
                            .size());
            },
            Qt::QueuedConnection);
        return;
    }
    if (!X11Connection()) {
        // Elsewhere (offscreen, say) the frame is the platform's own, known at once.
        const QRect placed =
            place(DeviceAvailableArea(window), FrameExtents(window).value_or(QMargins()), scale);
        if (placed != window.geometry())
            window.setGeometry(placed);
        return;
    }
    // Qt scales an unset base size of -1 with the window: at scale 2 the
    // window manager would read -2 and make the window 65534 pixels wide.
    window.windowHandle()->setBaseSize(QSize(0, 0));
    const std::optional<QMargins> frame = FrameExtents(window);
    const QRect area = DeviceAvailableArea(window);
    if (frame && !frame->isNull()) {
        const QRect placed = place(area, *frame, scale);
        if (placed != window.geometry())
            window.setGeometry(placed);
        PlaceAgainWithTheRealFrame(window, place, *frame);
        return;
    }
    // No frame known, or a frame of zero, which some window managers answer
    // before they draw one: the window manager puts the frame's corner where a
    // frameless window would go (north-west gravity), which is right for a
    // frame of zero as well.
    const QRect frameless = place(area, {}, scale);
    window.setGeometry(frameless);
    window.windowHandle()->setFramePosition(frameless.topLeft());
    PlaceAgainWithTheRealFrame(window, place, {});
}

QRect DeviceAvailableArea(QWidget& window) {
    QScreen* screen = window.screen();
    const qreal scale = window.devicePixelRatioF();
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return ToDevicePixels(screen->availableGeometry(), scale);
    const xcb_window_t root =
        RootOf(connection, xcb_get_geometry(connection, static_cast<xcb_window_t>(window.winId())));
    if (root == XCB_WINDOW_NONE)
        return ToDevicePixels(screen->availableGeometry(), scale);
    const Atoms& atoms = AtomsOf(connection);
    const auto askedRoot = xcb_get_geometry(connection, root);
    const auto askedDesktop = Ask(connection, root, atoms.currentDesktop, XCB_ATOM_CARDINAL, 1);
    const auto askedWork = Ask(connection, root, atoms.workArea, XCB_ATOM_CARDINAL, 4096);
    const Owned<xcb_get_geometry_reply_t> rootGeometry(
        xcb_get_geometry_reply(connection, askedRoot, nullptr), &std::free);
    const auto desktop = Values(connection, askedDesktop, XCB_ATOM_CARDINAL);
    const auto work = Values(connection, askedWork, XCB_ATOM_CARDINAL);
    const QRect rootArea = rootGeometry ? QRect(0, 0, rootGeometry->width, rootGeometry->height)
                                        : ToDevicePixels(screen->geometry(), scale);
    // Qt's scaled sizes are rounded; a lone screen is the root window exactly.
    QRect area = QGuiApplication::screens().size() == 1
                     ? rootArea
                     : ToDevicePixels(screen->geometry(), scale) & rootArea;
    const std::size_t at = std::size_t{4} * (desktop.empty() ? 0 : desktop[0]);
    if (work.size() >= at + 4)
        area &= QRect(static_cast<int>(work[at]), static_cast<int>(work[at + 1]),
                      static_cast<int>(work[at + 2]), static_cast<int>(work[at + 3]));
    return area;
}
