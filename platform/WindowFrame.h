#pragma once

#include <QMargins>
#include <QRect>
#include <functional>
#include <optional>

class QWidget;

// What the window system says of a top-level window's frame, in device pixels
// (the screen's own pixels, before Qt's scaling), and the window put in its
// place with it.

// Asks the window manager which frame it will put around the window, so that
// the answer is there by the time the window is shown. Call it as soon as the
// native window exists; under X11 only (_NET_REQUEST_FRAME_EXTENTS).
void RequestFrameExtents(QWidget& window);

// The frame and title bar around the window: under X11 the window manager's
// answer, waited for with a deadline; zero without a window manager. None
// where the frame is not known yet: a window manager that tells it only once
// the window is mapped, or Qt's own decoration before the window is shown.
std::optional<QMargins> FrameExtents(QWidget& window);

// The available area of the window's screen. Under X11 it is cut to the root
// window and the window manager's work area, so a scaled area rounded up by Qt
// never reaches past the screen.
QRect DeviceAvailableArea(QWidget& window);

// The window's client geometry (device-independent pixels) for an available
// area and a frame (device pixels) at a scale.
using Placer = std::function<QRect(QRect available, QMargins frame, qreal scale)>;

// Gives a window that is being shown (call it from its showEvent) the geometry
// that place() says. Where the frame is known only later, the window opens with
// its frame's corner where a frameless one would, and is placed again once its
// frame is known. Under Wayland the compositor places the window: only its
// size is set, and set again once Qt's decoration is known.
void PlaceOnShow(QWidget& window, const Placer& place);
