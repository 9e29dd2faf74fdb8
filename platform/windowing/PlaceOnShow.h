#pragma once

#include <QMargins>
#include <QRect>
#include <functional>

class QWidget;

// A top-level window put in its place as it is shown, with the frame the window system draws.

// The window's client geometry (device-independent pixels) for an available
// area and a frame (device pixels) at a scale.
using Placer = std::function<QRect(QRect available, QMargins frame, qreal scale)>;

// Gives a window that is being shown (call it from its showEvent) the geometry
// that place() says, once the window manager has answered the frame request
// (AwaitFrameExtents). Where the frame is known only later, the window opens with
// its frame's corner where a frameless one would, and is placed again once its
// frame is known. Under Wayland the compositor places the window: only its
// size is set, and set again once Qt's decoration is known.
void PlaceOnShow(QWidget& window, const Placer& place);
