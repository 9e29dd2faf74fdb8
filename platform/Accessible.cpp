#include "Accessible.h"

#include "Form.h"

#include <QAccessibleWidget>

namespace {

// The window itself: role Window, which screen readers on AT-SPI meet as a frame.
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(TForm* form) : QAccessibleWidget(form, QAccessible::Window) {}

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(Form().Client()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == Form().Client() ? 0 : -1;
    }

private:
    TForm& Form() const { return *static_cast<TForm*>(widget()); }
};

// The client area answers to the window directly, past the scroll area, so that
// going up from a control and going down from the window agree.
class ClientAccessible : public QAccessibleWidget {
public:
    explicit ClientAccessible(QWidget* client) : QAccessibleWidget(client, QAccessible::Client) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(widget()->window());
    }

    // The control on top at the point, as the pointer meets it: the background
    // picture lies under all the others.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint point = widget()->mapFromGlobal(QPoint(x, y));
        const QObjectList& children = widget()->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (!(*it)->isWidgetType())
                continue;
            auto* child = static_cast<QWidget*>(*it);
            if (!child->isWindow() && child->isVisible() && child->geometry().contains(point))
                return QAccessible::queryAccessibleInterface(child);
        }
        return nullptr;
    }
};

QAccessibleInterface* FormAccessibleFactory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (auto* form = dynamic_cast<TForm*>(widget))
        return new FormAccessible(form);
    auto* form = dynamic_cast<TForm*>(widget->window());
    if (form && form->Client() == widget)
        return new ClientAccessible(widget);
    return nullptr;
}

} // namespace

void InstallFormAccessibility() {
    QAccessible::installFactory(FormAccessibleFactory);
}
