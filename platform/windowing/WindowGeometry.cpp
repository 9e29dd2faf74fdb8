#include "WindowGeometry.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

int Scaled(int length, qreal scale) {
    return static_cast<int>(std::lround(length * scale));
}

struct Span {
    int start, length;
};

// One axis: the client's start wanted (device pixels) and its length (device-
// independent), fitted with the frame's two sides into [first, end) of device
// pixels.
Span Fitted(int wantedStart, int length, int first, int end, int before, int after, qreal scale) {
    const int lowest = static_cast<int>(std::ceil((first + before) / scale));
    const int last = static_cast<int>(std::floor((end - after) / scale));
    const int fitted = std::clamp(length, 0, std::max(0, last - lowest));
    const int wanted = static_cast<int>(std::lround(wantedStart / scale));
    return {std::clamp(wanted, lowest, std::max(lowest, last - fitted)), fitted};
}

QRect Fitted(QRect available, QMargins frame, QPoint wantedClient, QSize size, qreal scale) {
    const Span across =
        Fitted(wantedClient.x(), size.width(), available.left(),
               available.left() + available.width(), frame.left(), frame.right(), scale);
    const Span down =
        Fitted(wantedClient.y(), size.height(), available.top(),
               available.top() + available.height(), frame.top(), frame.bottom(), scale);
    return {across.start, down.start, across.length, down.length};
}

} // namespace

QRect FitWindow(QRect available, QMargins frame, QRect window, qreal scale) {
    const QPoint client(Scaled(window.left(), scale) + frame.left(),
                        Scaled(window.top(), scale) + frame.top());
    return Fitted(available, frame, client, window.size(), scale);
}

QPoint CentredClientPosition(QRect available, QMargins frame, QSize clientSize, qreal scale) {
    const QSize outer(Scaled(clientSize.width(), scale) + frame.left() + frame.right(),
                      Scaled(clientSize.height(), scale) + frame.top() + frame.bottom());
    const QPoint client(available.left() + (available.width() - outer.width()) / 2 + frame.left(),
                        available.top() + (available.height() - outer.height()) / 2 + frame.top());
    // Only the position: a box keeps its size, and its frame's corner stays in the area.
    return Fitted(available, frame, client, QSize(0, 0), scale).topLeft();
}

QRect ToDevicePixels(QRect rect, qreal scale) {
    return {Scaled(rect.x(), scale), Scaled(rect.y(), scale), Scaled(rect.width(), scale),
            Scaled(rect.height(), scale)};
}

QMargins FrameBetween(QRect outer, QRect client, qreal scale) {
    return {Scaled(client.left() - outer.left(), scale), Scaled(client.top() - outer.top(), scale),
            Scaled(outer.right() - client.right(), scale),
            Scaled(outer.bottom() - client.bottom(), scale)};
}

std::optional<QMargins> SaneFrameExtents(std::uint32_t left, std::uint32_t right, std::uint32_t top,
                                         std::uint32_t bottom, QSize screen) {
    const auto fits = [](std::uint32_t before, std::uint32_t after, int extent) {
        return std::uint64_t{before} + after <= static_cast<std::uint64_t>(std::max(0, extent)) / 2;
    };
    if (!fits(left, right, screen.width()) || !fits(top, bottom, screen.height()))
        return std::nullopt;
    return QMargins(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                    static_cast<int>(bottom));
}

QSize MaximumWindowSize(QSize content, QSize virtualScreen) {
    return content.expandedTo(virtualScreen)
        .expandedTo(QSize(1, 1))
        .boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

QSize WithinMaximum(QSize given, QSize maximum, qreal scale) {
    const auto most = [scale](int length) {
        return static_cast<int>(std::min<double>(std::round(length * scale), QWIDGETSIZE_MAX));
    };
    return given.boundedTo(QSize(most(maximum.width()), most(maximum.height())));
}

QSize KeptSize(QSize given, QSize minimum, QSize maximum, qreal scale) {
    if (minimum != maximum)
        return WithinMaximum(given, maximum, scale);
    return WithinMaximum(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), maximum, scale);
}
