#include "WindowFrame.h"

#include "WindowGeometry.h"
#include "WindowSystem.h"
#include "XcbEvents.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

struct Atoms {
    xcb_atom_t frameExtents, requestFrameExtents, supportingWmCheck, supported, currentDesktop,
        workArea, wmState;
};

// Interned once per connection, all in one round trip.
const Atoms& AtomsOf(xcb_connection_t* connection) {
    static xcb_connection_t* internedFor = nullptr;
    static Atoms atoms{};
    if (internedFor == connection)
        return atoms;
    const char* const names[] = {"_NET_FRAME_EXTENTS",
                                 "_NET_REQUEST_FRAME_EXTENTS",
                                 "_NET_SUPPORTING_WM_CHECK",
                                 "_NET_SUPPORTED",
                                 "_NET_CURRENT_DESKTOP",
                                 "_NET_WORKAREA",
                                 "WM_STATE"};
    xcb_intern_atom_cookie_t cookies[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i)
        cookies[i] = xcb_intern_atom(connection, 0, std::strlen(names[i]), names[i]);
    xcb_atom_t* fields[] = {
        &atoms.frameExtents, &atoms.requestFrameExtents, &atoms.supportingWmCheck,
        &atoms.supported,    &atoms.currentDesktop,      &atoms.workArea,
        &atoms.wmState};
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

struct Root {
    xcb_window_t id = XCB_WINDOW_NONE;
    QSize size;
};

// The root window of the window asked of, and the root's size.
Root RootOf(xcb_connection_t* connection, xcb_get_geometry_cookie_t asked) {
    const Owned<xcb_get_geometry_reply_t> reply(xcb_get_geometry_reply(connection, asked, nullptr),
                                                &std::free);
    if (!reply)
        return {};
    const Owned<xcb_get_geometry_reply_t> root(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, reply->root), nullptr),
        &std::free);
    return {reply->root, root ? QSize(root->width, root->height) : QSize()};
}

// The window manager's check window, where one that keeps to the EWMH runs.
xcb_window_t WindowManagerCheck(xcb_connection_t* connection, xcb_window_t root) {
    const Atoms& atoms = AtomsOf(connection);
    const auto check = Values(connection, root, atoms.supportingWmCheck, XCB_ATOM_WINDOW, 1);
    // A window manager that has quit may leave its properties behind; its check window goes.
    if (check.empty() ||
        Values(connection, check[0], atoms.supportingWmCheck, XCB_ATOM_WINDOW, 1) != check)
        return XCB_WINDOW_NONE;
    return check[0];
}

bool WindowManagerSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t hint) {
    const auto askedSupported =
        Ask(connection, root, AtomsOf(connection).supported, XCB_ATOM_ATOM, 4096);
    const auto supported = Values(connection, askedSupported, XCB_ATOM_ATOM);
    if (WindowManagerCheck(connection, root) == XCB_WINDOW_NONE)
        return false;
    return std::find(supported.begin(), supported.end(), hint) != supported.end();
}

std::optional<QMargins> AsFrame(const std::vector<std::uint32_t>& extents, QSize screen) {
    if (extents.size() != 4)
        return std::nullopt;
    // _NET_FRAME_EXTENTS reads left, right, top, bottom.
    return SaneFrameExtents(extents[0], extents[1], extents[2], extents[3], screen);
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

class FrameWatch : public QObject, public XcbEventFilter {
public:
    FrameWatch(QWidget& window, std::function<bool()> changed)
        : QObject(&window), id_(static_cast<xcb_window_t>(window.winId())),
          atom_(AtomsOf(X11Connection()).frameExtents), changed_(std::move(changed)) {}

protected:
    bool XcbEvent(std::uint8_t type, const xcb_generic_event_t& event) override {
        if (IsPropertyChange(type, event, id_, atom_))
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

// How long a window waits for the window manager's answer to the frame request before it
// opens without it: a window manager answers within milliseconds.
constexpr int FrameAnswerWait = 250;

// Ends an event loop when the window's frame extents are set.
class FrameAnswer : public XcbEventFilter {
public:
    FrameAnswer(xcb_window_t id, xcb_atom_t atom, QEventLoop& loop)
        : id_(id), atom_(atom), loop_(loop) {}

protected:
    bool XcbEvent(std::uint8_t type, const xcb_generic_event_t& event) override {
        if (IsPropertyChange(type, event, id_, atom_))
            loop_.quit();
        return false;
    }

private:
    xcb_window_t id_;
    xcb_atom_t atom_;
    QEventLoop& loop_;
};

// Keeps the window within its maximum size where another client resizes it past
// that: the window manager keeps to the size hints, another client need not.
class SizeLimit : public QObject, public XcbEventFilter {
public:
    explicit SizeLimit(QWidget& window)
        : QObject(&window), window_(window), id_(static_cast<xcb_window_t>(window.winId())) {}

protected:
    bool XcbEvent(std::uint8_t type, const xcb_generic_event_t& event) override {
        if (type != XCB_CONFIGURE_NOTIFY)
            return false;
        const auto* configured = reinterpret_cast<const xcb_configure_notify_event_t*>(&event);
        if (configured->window != id_)
            return false;
        const QSize given(configured->width, configured->height);
        const QSize kept = KeptSize(given, window_.minimumSize(), window_.maximumSize(),
                                    window_.devicePixelRatioF());
        if (kept == given)
            return false;
        // A window manager that means to shrink a box (to fit a small screen) is let be after
        // a few asks, rather than asked without end.
        if ((kept.width() > given.width() || kept.height() > given.height()) &&
            ++regrown_ > MostRegrowths)
            return false;
        // Qt never hears of the size: it would make a backing store of it at the next paint.
        const std::uint32_t size[] = {static_cast<std::uint32_t>(kept.width()),
                                      static_cast<std::uint32_t>(kept.height())};
        xcb_connection_t* connection = X11Connection();
        xcb_configure_window(connection, id_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                             size);
        xcb_flush(connection);
        return true;
    }

private:
    static constexpr int MostRegrowths = 3;

    QWidget& window_;
    xcb_window_t id_;
    int regrown_ = 0;
};

} // namespace

void RequestFrameExtents(QWidget& window) {
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = RootOf(connection, xcb_get_geometry(connection, id)).id;
    if (root != XCB_WINDOW_NONE &&
        WindowManagerSupports(connection, root, AtomsOf(connection).requestFrameExtents))
        SendFrameRequest(connection, root, id);
}

void AwaitFrameExtents(QWidget& window) {
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const Atoms& atoms = AtomsOf(connection);
    const auto asked = Ask(connection, id, atoms.frameExtents, XCB_ATOM_CARDINAL, 4);
    const xcb_window_t root = RootOf(connection, xcb_get_geometry(connection, id)).id;
    if (Values(connection, asked, XCB_ATOM_CARDINAL).size() == 4 || root == XCB_WINDOW_NONE ||
        !WindowManagerSupports(connection, root, atoms.requestFrameExtents))
        return;
    // A window manager that once let the wait run out is not waited for again.
    static xcb_window_t silentManager = XCB_WINDOW_NONE;
    const xcb_window_t manager = WindowManagerCheck(connection, root);
    if (manager == silentManager)
        return;
    QEventLoop loop;
    const FrameAnswer answered(id, atoms.frameExtents, loop);
    // A request lost (the window manager started after it) is sent again.
    QTimer::singleShot(50, &loop,
                       [connection, root, id] { SendFrameRequest(connection, root, id); });
    bool late = false;
    QTimer::singleShot(FrameAnswerWait, &loop, [&loop, &late] {
        late = true;
        loop.quit();
    });
    // Clicks and keys wait for the window; everything else goes on meanwhile.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (late)
        silentManager = manager;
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
    const auto askedExtents = Ask(connection, id, atoms.frameExtents, XCB_ATOM_CARDINAL, 4);
    const Root root = RootOf(connection, xcb_get_geometry(connection, id));
    const auto known = Values(connection, askedExtents, XCB_ATOM_CARDINAL);
    if (root.id == XCB_WINDOW_NONE)
        return QMargins();
    // Extents that no frame could have are no answer: any client may set them.
    if (known.size() == 4)
        return AsFrame(known, root.size);
    // No window manager at all draws no frame; one that has not answered tells it on mapping.
    if (Values(connection, root.id, atoms.supportingWmCheck, XCB_ATOM_WINDOW, 1).empty())
        return QMargins();
    return std::nullopt;
}

bool WindowWithdrawn(QWidget& window) {
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return false;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const Atoms& atoms = AtomsOf(connection);
    const auto askedMap = xcb_get_window_attributes(connection, id);
    const auto askedState = Ask(connection, id, atoms.wmState, atoms.wmState, 2);
    const Root root = RootOf(connection, xcb_get_geometry(connection, id));
    const Owned<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, askedMap, nullptr), &std::free);
    const auto state = Values(connection, askedState, atoms.wmState);
    if (!attributes || attributes->map_state != XCB_MAP_STATE_UNMAPPED)
        return false;
    // ICCCM's states: a window manager unmaps a minimised window (iconic), and one on
    // another desktop or rolled up (normal); it takes the state away from a window it gives up.
    constexpr std::uint32_t Normal = 1, Iconic = 3;
    if (!state.empty() && state[0] == Iconic)
        return false;
    return state.empty() || state[0] != Normal || root.id == XCB_WINDOW_NONE ||
           WindowManagerCheck(connection, root.id) == XCB_WINDOW_NONE;
}

void KeepWithinMaximumSize(QWidget& window) {
    if (X11Connection())
        new SizeLimit(window);
}

QRect DeviceAvailableArea(QWidget& window) {
    QScreen* screen = window.screen();
    const qreal scale = window.devicePixelRatioF();
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return ToDevicePixels(screen->availableGeometry(), scale);
    const xcb_window_t root =
        RootOf(connection, xcb_get_geometry(connection, static_cast<xcb_window_t>(window.winId())))
            .id;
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

void WatchFrameExtents(QWidget& window, std::function<bool()> changed) {
    if (X11Connection())
        new FrameWatch(window, std::move(changed));
}
