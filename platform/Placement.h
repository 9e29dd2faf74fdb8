#pragma once

#include <QMargins>
#include <QRect>

// Where top-level windows go: plain arithmetic on the available area, the
// frame that the window system draws and the window's own geometry. Areas and
// frames are in device pixels (the screen's own); windows in Qt's
// device-independent pixels, scale of them to one device-independent pixel.

// The window asked for (its frame's top-left corner and its client size)
// moved and shrunk so that its whole frame lies in the available area; the
// result is its client area. A fractional pixel never reaches out of the area.
QRect FitWindow(QRect available, QMargins frame, QRect window, qreal scale);

// The client area's top-left corner that centres a window of that client size
// with its frame in the available area, kept within it as FitWindow keeps a
// window.
QPoint CentredClientPosition(QRect available, QMargins frame, QSize clientSize, qreal scale);

// A rectangle in device-independent pixels in device pixels, each edge to the
// nearest pixel.
QRect ToDevicePixels(QRect rect, qreal scale);

// The frame between a window's outer and client geometries, both in
// device-independent pixels, in device pixels.
QMargins FrameBetween(QRect outer, QRect client, qreal scale);
