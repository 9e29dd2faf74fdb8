// Starts a program on the X display and watches, with the DAMAGE extension,
// for the first complete frame of its first mapped top-level window: the first
// moment that drawing has covered every pixel of it. Then kills the program.
// Under a window manager the program's window is taken into a frame of the
// manager's; only windows of the program's own X client count.
//
// usage: first_frame [--check] PROGRAM [ARG...]
// Prints: ms from exec to the first complete frame, ms from exec to the map,
// the program's peak resident memory in MiB, and with --check whether the
// window a second later is pixel for pixel that first frame ("same",
// "differs"), else "-". Exit status 1 when no frame comes within 20 s.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

long long Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// Which pixels of one window drawing has reached since it was created.
struct Coverage {
    int width = 0, height = 0;
    std::vector<unsigned char> reached;
    long long count = 0;
    bool mapped = false;
    long long mappedAt = 0;

    void Reset(int w, int h) {
        width = w;
        height = h;
        reached.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        count = 0;
    }
    void Add(int x, int y, int w, int h) {
        const int left = std::max(x, 0), top = std::max(y, 0);
        const int right = std::min(x + w, width), bottom = std::min(y + h, height);
        for (int row = top; row < bottom; ++row) {
            unsigned char* line = reached.data() + static_cast<std::size_t>(row) * width;
            for (int column = left; column < right; ++column) {
                count += !line[column];
                line[column] = 1;
            }
        }
    }
    bool Complete() const { return mapped && width > 0 && count == 1LL * width * height; }
};

std::vector<unsigned char> Grab(xcb_connection_t* connection, xcb_window_t window, int width,
                                int height) {
    xcb_get_image_cookie_t cookie =
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                      static_cast<uint16_t>(width), static_cast<uint16_t>(height), ~0u);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(connection, cookie, nullptr), &std::free);
    if (!reply)
        return {};
    const uint8_t* data = xcb_get_image_data(reply.get());
    return {data, data + xcb_get_image_data_length(reply.get())};
}

} // namespace

int main(int argc, char** argv) {
    int first = 1;
    bool check = false;
    if (argc > first && std::strcmp(argv[first], "--check") == 0) {
        check = true;
        ++first;
    }
    if (argc <= first) {
        std::fprintf(stderr, "usage: first_frame [--check] PROGRAM [ARG...]\n");
        return 2;
    }

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "first_frame: no X display\n");
        return 2;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "first_frame: the X server has no DAMAGE extension\n");
        return 2;
    }
    std::free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1),
                                             nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    // The pointer in a corner, off the window: a hovered button would change after the frame.
    xcb_warp_pointer(connection, XCB_NONE, root, 0, 0, 0, 0, 0, 0);
    // A round trip, so that no window of the program can be created unseen.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    const long long start = Now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[first], nullptr, nullptr, argv + first, environ) != 0) {
        std::fprintf(stderr, "first_frame: cannot start %s: %s\n", argv[first],
                     std::strerror(errno));
        return 2;
    }

    std::map<xcb_window_t, Coverage> windows;
    // The X client of the program: the owner of the first top-level window
    // created after the start, as a window manager only makes frames for
    // windows that are mapped.
    const uint32_t idMask = xcb_get_setup(connection)->resource_id_mask;
    std::optional<uint32_t> client;
    xcb_window_t framed = XCB_NONE;
    long long frameAt = 0;
    const int fd = xcb_get_file_descriptor(connection);
    while (framed == XCB_NONE && Now() - start < 20'000'000'000LL) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (!event) {
            pollfd wait{fd, POLLIN, 0};
            poll(&wait, 1, 100);
            if (xcb_connection_has_error(connection))
                break;
            continue;
        }
        const long long at = Now();
        const int type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
            if (!client && created->parent == root)
                client = created->window & ~idMask;
            if (created->parent == root && (created->window & ~idMask) == *client) {
                windows[created->window].Reset(created->width, created->height);
                // Its map is seen here once a window manager has reparented it.
                const uint32_t own = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                xcb_change_window_attributes(connection, created->window, XCB_CW_EVENT_MASK, &own);
                xcb_damage_create(connection, xcb_generate_id(connection), created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                xcb_flush(connection);
            }
        } else if (type == XCB_CONFIGURE_NOTIFY) {
            auto* configured = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            auto found = windows.find(configured->window);
            // A new size loses what was drawn.
            if (found != windows.end() && (found->second.width != configured->width ||
                                           found->second.height != configured->height))
                found->second.Reset(configured->width, configured->height);
        } else if (type == XCB_MAP_NOTIFY) {
            auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
            auto found = windows.find(mapped->window);
            if (found != windows.end() && !found->second.mapped) {
                found->second.mapped = true;
                found->second.mappedAt = at;
            }
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            auto* damaged = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            auto found = windows.find(damaged->drawable);
            if (found != windows.end()) {
                found->second.Add(damaged->area.x, damaged->area.y, damaged->area.width,
                                  damaged->area.height);
                if (found->second.Complete()) {
                    framed = damaged->drawable;
                    frameAt = at;
                }
            }
        }
        std::free(event);
    }

    const char* verdict = "-";
    char where[64];
    if (framed != XCB_NONE && check) {
        const Coverage& window = windows[framed];
        const auto firstFrame = Grab(connection, framed, window.width, window.height);
        sleep(1);
        const auto later = Grab(connection, framed, window.width, window.height);
        verdict = !firstFrame.empty() && firstFrame == later ? "same" : "differs";
        if (verdict[0] == 'd' && firstFrame.size() == later.size() && !firstFrame.empty()) {
            // Where it differs: the bounding box, for a reader to tell what changed.
            const std::size_t stride = firstFrame.size() / window.height;
            int left = window.width, top = window.height, right = -1, bottom = -1;
            for (int y = 0; y < window.height; ++y)
                for (std::size_t i = 0; i < stride; ++i)
                    if (firstFrame[y * stride + i] != later[y * stride + i]) {
                        const int x = static_cast<int>(i * window.width / stride);
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            std::snprintf(where, sizeof where, "differs:%d,%d-%d,%d", left, top, right, bottom);
            verdict = where;
        }
    }
    kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    xcb_disconnect(connection);
    if (framed == XCB_NONE) {
        std::fprintf(stderr, "first_frame: %s showed no complete frame\n", argv[first]);
        return 1;
    }
    std::printf("%.3f %.3f %.3f %s\n", static_cast<double>(frameAt - start) / 1e6,
                static_cast<double>(windows[framed].mappedAt - start) / 1e6,
                static_cast<double>(usage.ru_maxrss) / 1024.0, verdict);
    return 0;
}
