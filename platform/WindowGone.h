#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>

class QWidget;

// While it exists, the widget closes as by its close button when another program
// destroys its X window (xdotool windowclose, say), rather than standing on as
// a window that no longer exists; a modal box would otherwise hold the
// application for good.
class CloseWhenWindowGone : public QAbstractNativeEventFilter {
public:
    explicit CloseWhenWindowGone(QWidget& widget);
    ~CloseWhenWindowGone() override;
    CloseWhenWindowGone(const CloseWhenWindowGone&) = delete;
    CloseWhenWindowGone& operator=(const CloseWhenWindowGone&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QPointer<QWidget> widget_;
    quintptr window_;
};
