#include "KeepsTheKeyboard.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

KeepsTheKeyboard::KeepsTheKeyboard(QWidget& box, QWidget& behind) : QObject(&box), box_(box) {
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            [this, blocked = behind.windowHandle()](QWindow* focused) {
                if (focused == blocked && box_.isVisible())
                    QMetaObject::invokeMethod(
                        this, [this] { Activate(); }, Qt::QueuedConnection);
            });
}

void KeepsTheKeyboard::Activate() {
    // A compositor without xdg-activation refuses, and Qt would warn of it each time.
    const QtMessageHandler before =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    box_.activateWindow();
    qInstallMessageHandler(before);
}
