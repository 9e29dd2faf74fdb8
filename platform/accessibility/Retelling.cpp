#include "Retelling.h"

#include "Announcer.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

class RetellOnActivation : public QAccessible::ActivationObserver {
public:
    RetellOnActivation() = default;
    RetellOnActivation(const RetellOnActivation&) = delete;
    RetellOnActivation& operator=(const RetellOnActivation&) = delete;

    void accessibilityActiveChanged(bool active) override {
        if (!active)
            return;
        // What is active and focused now had its events before the bridge was there; the bridge
        // makes its adaptor once it has told the observers, so the telling waits a turn.
        QPointer<QWidget> window = QApplication::activeWindow();
        QPointer<QWidget> focus = QApplication::focusWidget();
        QTimer::singleShot(0, qApp, [window, focus] { Retell(window, focus); });
    }

private:
    static void Retell(QWidget* window, QWidget* focus) {
        if (!window || window != QApplication::activeWindow())
            return;
        QAccessible::State activated;
        activated.active = true;
        QAccessibleStateChangeEvent activation(window, activated);
        QAccessible::updateAccessibility(&activation);
        if (focus && focus == QApplication::focusWidget()) {
            QAccessibleEvent focused(focus, QAccessible::Focus);
            QAccessible::updateAccessibility(&focused);
        }
        for (TAnnouncer* announcer : window->findChildren<TAnnouncer*>())
            announcer->RetellUnheard();
    }
};

} // namespace

void InstallRetelling() {
    static RetellOnActivation* observer = nullptr;
    if (observer)
        return;
    observer = new RetellOnActivation;
    QAccessible::installActivationObserver(observer);
}
