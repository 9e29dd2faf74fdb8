#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <optional>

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

// _NET_FRAME_EXTENTS (left, right, top, bottom, as the window system sends
// them) as a frame, where it is one a window manager could draw around a
// window on a screen that size (device pixels): each side at least zero, and
// the two sides of each axis together at most half the screen on that axis.
// None otherwise: a frame wider or taller than that leaves no room for the
// window, and the window system's values are any other client's to set.
std::optional<QMargins> SaneFrameExtents(std::uint32_t left, std::uint32_t right, std::uint32_t top,
                                         std::uint32_t bottom, QSize screen);

// The largest client size a window may take: its content's extent, or the
// whole virtual screen (device-independent pixels) where that is larger, so
// that maximised it still fills any screen.
QSize MaximumWindowSize(QSize content, QSize virtualScreen);

// A size that the window system gives a window (device pixels) cut to the
// window's maximum (device-independent pixels) at a scale; the same size
// where it fits.
QSize WithinMaximum(QSize given, QSize maximum, qreal scale);
// As WithinMaximum; a window of a fixed size (its minimum its maximum) keeps exactly that size.
QSize KeptSize(QSize given, QSize minimum, QSize maximum, qreal scale);
