#include "BoundedTextCalls.h"

#include "AccessibleText.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace {

constexpr QLatin1StringView AccessiblePath("/org/a11y/atspi/accessible");

// The object an accessible's path names: the bridge's paths end in the number of its id.
QAccessibleInterface* InterfaceAt(const QString& path) {
    const QString prefix = QString(AccessiblePath) + u'/';
    if (!path.startsWith(prefix))
        return nullptr;
    bool number = false;
    const QAccessible::Id id = QStringView(path).sliced(prefix.size()).toUInt(&number);
    return number ? QAccessible::accessibleInterface(id) : nullptr;
}

// What AT-SPI's coordinate types measure from: the screen (0), the window (1), the parent (2).
QPoint OriginOf(QAccessibleInterface& iface, uint coordType) {
    QAccessibleInterface* upper = nullptr;
    if (coordType == 1) {
        if (auto* widget = qobject_cast<QWidget*>(iface.object()))
            upper = QAccessible::queryAccessibleInterface(widget->window());
    } else if (coordType == 2) {
        upper = iface.parent();
    }
    return upper ? upper->rect().topLeft() : QPoint();
}

// In front of the bridge's object: answers the calls whose cost would follow the client's
// numbers, and hands every other one on.
class BoundedTextCalls : public QDBusVirtualObject {
public:
    explicit BoundedTextCalls(QDBusVirtualObject* bridge) : bridge_(bridge) {}

    QString introspect(const QString& path) const override {
        return bridge_ ? bridge_->introspect(path) : QString();
    }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.type() == QDBusMessage::MethodCallMessage && Answer(message, connection))
            return true;
        return bridge_ && bridge_->handleMessage(message, connection);
    }

private:
    static bool Answer(const QDBusMessage& message, const QDBusConnection& connection) {
        const QString member = message.member();
        const QList<QVariant> args = message.arguments();
        if (message.interface() == u"org.a11y.atspi.Text" && member == u"GetRangeExtents" &&
            message.signature() == u"iiu") {
            QAccessibleInterface* iface = InterfaceAt(message.path());
            QAccessibleTextInterface* text = iface ? iface->textInterface() : nullptr;
            if (!text)
                return false;
            const QRect rect = RangeExtents(*text, args[0].toInt(), args[1].toInt());
            const QPoint at =
                rect.isNull() ? QPoint() : rect.topLeft() - OriginOf(*iface, args[2].toUInt());
            connection.send(
                message.createReply(QList<QVariant>{at.x(), at.y(), rect.width(), rect.height()}));
            return true;
        }
        if (message.interface() == u"org.a11y.atspi.EditableText" && member == u"InsertText" &&
            message.signature() == u"isi") {
            QAccessibleInterface* iface = InterfaceAt(message.path());
            if (!iface)
                return false;
            QAccessibleEditableTextInterface* editor = iface->editableTextInterface();
            if (editor)
                editor->insertText(args[0].toInt(), Sent(args[1].toString(), args[2].toInt()));
            connection.send(message.createReply(editor != nullptr));
            return true;
        }
        return false;
    }

    // The first length characters of what was sent, never more; a negative length stands for
    // all of it, as GTK takes it.
    static QString Sent(const QString& text, int length) {
        qsizetype size = length < 0 ? text.size() : std::min<qsizetype>(length, text.size());
        if (size > 0 && size < text.size() && text[size - 1].isHighSurrogate())
            --size;
        return text.first(size);
    }

    QPointer<QDBusVirtualObject> bridge_;
};

class TextCallsOnActivation : public QAccessible::ActivationObserver {
public:
    TextCallsOnActivation() = default;
    TextCallsOnActivation(const TextCallsOnActivation&) = delete;
    TextCallsOnActivation& operator=(const TextCallsOnActivation&) = delete;

    void accessibilityActiveChanged(bool active) override {
        // The bridge registers its object once it has told the observers.
        if (active)
            QTimer::singleShot(0, qApp,
                               [] { BoundTextCalls(QDBusConnection(QStringLiteral("a11y"))); });
    }
};

} // namespace

bool BoundTextCalls(const QDBusConnection& connection) {
    if (!connection.isConnected())
        return false;
    QObject* registered = connection.objectRegisteredAt(AccessiblePath);
    if (dynamic_cast<BoundedTextCalls*>(registered))
        return true;
    auto* bridge = qobject_cast<QDBusVirtualObject*>(registered);
    if (!bridge)
        return false;
    auto* front = new BoundedTextCalls(bridge);
    // Goes with the bridge's object, whose registration it takes over.
    front->setParent(bridge);
    QDBusConnection(connection).unregisterObject(AccessiblePath);
    if (QDBusConnection(connection)
            .registerVirtualObject(AccessiblePath, front, QDBusConnection::SubPath))
        return true;
    delete front;
    QDBusConnection(connection)
        .registerVirtualObject(AccessiblePath, bridge, QDBusConnection::SubPath);
    return false;
}

void InstallBoundedTextCalls() {
    static TextCallsOnActivation* observer = nullptr;
    if (observer)
        return;
    observer = new TextCallsOnActivation;
    QAccessible::installActivationObserver(observer);
    // It may have come on already, in a box shown before the first window. Asked once the event
    // loop runs, as Qt's widgets ask, so that the bridge starts no earlier than it would.
    QTimer::singleShot(0, qApp, [] {
        if (QAccessible::isActive())
            BoundTextCalls(QDBusConnection(QStringLiteral("a11y")));
    });
}
