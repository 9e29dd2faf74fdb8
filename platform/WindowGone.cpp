/*
 * Watches the application's native X events for the destruction of one window and then queues a
 * close of its widget. The window id is taken once, at construction, and the filter stays
 * registered until destruction; each event is passed on to Qt whatever it is.
 */
#include "WindowGone.h"

#include <QCoreApplication>
#include <QWidget>
#include <xcb/xcb.h>

CloseWhenWindowGone::CloseWhenWindowGone(QWidget& widget)
    : widget_(&widget), window_(widget.winId()) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

CloseWhenWindowGone::~CloseWhenWindowGone() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool CloseWhenWindowGone::nativeEventFilter(const QByteArray& eventType, void* message,
                                            qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client, so it is masked off.
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
        return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    if (destroyed->window == window_ && widget_)
        // After the event, not inside Qt's dispatch of it.
        QMetaObject::invokeMethod(widget_, &QWidget::close, Qt::QueuedConnection);
    return false;
}
