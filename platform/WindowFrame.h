#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// What the window system says of a top-level window's frame, in device pixels
// (the screen's own pixels, before Qt's scaling).

// The frame and title bar that the window manager puts around the window.
// Under X11 the window manager is asked before the window is mapped
// (_NET_REQUEST_FRAME_EXTENTS), so the answer does not depend on timing.
// Zero where no window manager answers, and on platforms without frames to ask.
QMargins FrameExtents(QWidget& window);

// The available area of the window's screen. Under X11 it is cut to the root
// window and the window manager's work area, so a scaled area rounded up by Qt
// never reaches past the screen.
QRect DeviceAvailableArea(QWidget& window);
