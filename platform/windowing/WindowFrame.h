#pragma once

#include <QMargins>
#include <QRect>
#include <functional>
#include <optional>

class QWidget;

// What the window system says of a top-level window and its frame, in device pixels (the
// screen's own pixels, before Qt's scaling).

// Asks the window manager which frame it will put around the window, so that
// the answer is there by the time the window is shown. Call it as soon as the
// native window exists; under X11 only (_NET_REQUEST_FRAME_EXTENTS).
void RequestFrameExtents(QWidget& window);

// Waits a moment for the window manager's answer to RequestFrameExtents, while
// the event loop goes on, clicks and keys held back; under X11 only, and not
// where the window manager has let an earlier wait run out.
void AwaitFrameExtents(QWidget& window);

// The frame and title bar around the window: under X11 the window manager's
// answer as it stands; zero without a window manager. None where the frame
// is not known yet: a window manager that tells it only once the window is
// mapped or that never answers, extents that no frame could have (any client
// may set them), or Qt's own decoration before the window is shown.
std::optional<QMargins> FrameExtents(QWidget& window);

// Under X11, whether the window that Qt shows has been taken off the screen
// by another client: unmapped, and neither minimised, on another desktop nor
// rolled up by a window manager.
bool WindowWithdrawn(QWidget& window);

// Under X11, keeps the window within its maximum size when another client
// resizes it beyond that without a window manager, which would keep to the
// size hints; for as long as the window lives. A window of a fixed size (a box)
// also keeps it when given a smaller one, as a busy window manager may give it the
// size the box passed through before it was shown.
void KeepWithinMaximumSize(QWidget& window);

// The available area of the window's screen. Under X11 it is cut to the root
// window and the window manager's work area, so a scaled area rounded up by Qt
// never reaches past the screen.
QRect DeviceAvailableArea(QWidget& window);

// Calls back from the event loop whenever the window manager sets the window's frame extents
// (Qt has then read the change as well), until the callback says it is done; under X11 only.
void WatchFrameExtents(QWidget& window, std::function<bool()> changed);
