#include "PlaceOnShow.h"

#include "WindowFrame.h"
#include "WindowSystem.h"
#include "XcbEvents.h"

#include <QWidget>
#include <QWindow>
#include <optional>

namespace {

// Places the window again when the frame it was placed with turns out wrong,
// which some window managers say only once they frame the window. Ends with
// the first real frame, so that later changes (a maximised window's, say) are
// the window manager's own.
void PlaceAgainWithTheRealFrame(QWidget& window, const Placer& place, QMargins used) {
    WatchFrameExtents(window, [&window, place, used] {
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

void PlaceOnShow(QWidget& window, const Placer& place) {
    const qreal scale = window.devicePixelRatioF();
    if (OnWayland()) {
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
    AwaitFrameExtents(window);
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
