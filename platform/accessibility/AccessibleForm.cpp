#include "AccessibleForm.h"

#include "AccessibleText.h"
#include "Announcer.h"
#include "BoundedTextCalls.h"
#include "Form.h"
#include "Retelling.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <vector>

namespace {

ScrollBarNames& Names() {
    static ScrollBarNames names; // on the GUI thread only
    return names;
}

QScrollArea* ScrollerOf(const TForm& form) {
    return form.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
}

// A scroll bar of the form's scroll area, known by where it lies (in a container of the
// scroll area, a direct child of the form) rather than by the scroll area's getters: Qt 6.8
// and later ask for its interface while the scroll area is still being built.
bool IsFormScrollBar(const TForm& form, const QScrollBar& bar) {
    const QWidget* container = bar.parentWidget();
    const QWidget* area = container ? container->parentWidget() : nullptr;
    return area && area->parentWidget() == &form && qobject_cast<const QAbstractScrollArea*>(area);
}

// The window itself: role Window, which screen readers on AT-SPI meet as a frame.
// Its children are the client area, then each scroll bar the form shows, then
// its announcers.
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(TForm* form) : QAccessibleWidget(form, QAccessible::Window) {}

    int childCount() const override { return static_cast<int>(Children().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<QWidget*> children = Children();
        if (index < 0 || index >= static_cast<int>(children.size()))
            return nullptr;
        return QAccessible::queryAccessibleInterface(children[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        const std::vector<QWidget*> children = Children();
        for (std::size_t i = 0; i < children.size(); ++i)
            if (child->object() == children[i])
                return static_cast<int>(i);
        return -1;
    }

private:
    TForm& Form() const { return *static_cast<TForm*>(widget()); }

    std::vector<QWidget*> Children() const {
        std::vector<QWidget*> children{Form().Client()};
        if (QScrollArea* scroller = ScrollerOf(Form()))
            for (QScrollBar* bar : {scroller->verticalScrollBar(), scroller->horizontalScrollBar()})
                if (bar->isVisibleTo(&Form()))
                    children.push_back(bar);
        const QList<TAnnouncer*> announcers =
            Form().findChildren<TAnnouncer*>(QString(), Qt::FindDirectChildrenOnly);
        children.insert(children.end(), announcers.begin(), announcers.end());
        return children;
    }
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

// A scroll bar of the form, a child of the window like the client area; its
// value is the scroll position.
class ScrollBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ScrollBarAccessible(QScrollBar* bar)
        : QAccessibleWidget(bar, QAccessible::ScrollBar) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(widget()->window());
    }
    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name && widget()->accessibleName().isEmpty())
            return Bar().orientation() == Qt::Vertical ? Names().vertical : Names().horizontal;
        return QAccessibleWidget::text(type);
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return Bar().value(); }
    void setCurrentValue(const QVariant& value) override { Bar().setValue(value.toInt()); }
    QVariant maximumValue() const override { return Bar().maximum(); }
    QVariant minimumValue() const override { return Bar().minimum(); }
    QVariant minimumStepSize() const override { return Bar().singleStep(); }

private:
    QScrollBar& Bar() const { return *static_cast<QScrollBar*>(widget()); }
};

QAccessibleInterface* FormAccessibleFactory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (auto* form = qobject_cast<TForm*>(widget))
        return new FormAccessible(form);
    if (auto* announcer = qobject_cast<TAnnouncer*>(widget))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    // Every edit box and text label of the program, message boxes included.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return NewEditAccessible(edit);
    if (auto* label = qobject_cast<QLabel*>(widget); label && label->pixmap().isNull())
        return NewLabelAccessible(label);
    auto* form = qobject_cast<TForm*>(widget->window());
    if (!form)
        return nullptr;
    if (form->Client() == widget)
        return new ClientAccessible(widget);
    if (auto* bar = qobject_cast<QScrollBar*>(widget); bar && IsFormScrollBar(*form, *bar))
        return new ScrollBarAccessible(bar);
    return nullptr;
}

} // namespace

void InstallFormAccessibility() {
    QAccessible::installFactory(FormAccessibleFactory);
    InstallBoundedTextCalls();
    InstallRetelling();
}

void NameScrollBars(const ScrollBarNames& names) {
    Names() = names;
}
