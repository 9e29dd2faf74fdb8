#include "DisplayStart.h"

#include "SayOnTerminal.h"

#include <QByteArray>
#include <QGlobalStatic>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <vector>

namespace {

QString DisplaySettings() {
    QStringList settings;
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!qEnvironmentVariableIsEmpty(name))
            settings << QString::fromLatin1(name) + u'=' + qEnvironmentVariable(name);
    }
    return settings.join(QStringLiteral(", "));
}

// Qt's messages while its platform starts are held back: when no display can
// be opened, Qt's several lines of advice give way to one line of ours.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::mutex heldMutex;
Q_GLOBAL_STATIC(std::vector<HeldMessage>, heldMessages)
QtMessageHandler handlerBeforeStart = nullptr;

// The Debian packages that bring Qt's platform plugins.
struct PluginPackage {
    const char* plugin;
    const char* package;
};
constexpr PluginPackage PluginPackages[] = {
    {"wayland", "qt6-wayland"},   {"wayland-egl", "qt6-wayland"}, {"xcb", "libqt6gui6"},
    {"offscreen", "libqt6gui6"},  {"minimal", "libqt6gui6"},      {"eglfs", "libqt6gui6"},
    {"linuxfb", "libqt6gui6"},    {"vnc", "libqt6gui6"},          {"vkkhrdisplay", "libqt6gui6"},
    {"minimalegl", "libqt6gui6"},
};

// The platform plugin that Qt said it could not find, from the
// messages held so far; empty when there is none. Call it with heldMutex held.
QString MissingPlugin() {
    static const QRegularExpression said(
        QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
    for (const HeldMessage& message : *heldMessages)
        if (const auto match = said.match(message.text); match.hasMatch())
            return match.captured(1);
    return {};
}

// What the missing plugin's line says of it: its name and the package that brings it.
QString PluginAndPackage(const QString& plugin) {
    for (const PluginPackage& row : PluginPackages)
        if (plugin == QLatin1String(row.plugin))
            return QStringLiteral("the Qt platform plugin \"%1\" (package %2)")
                .arg(plugin, QLatin1String(row.package));
    return QStringLiteral("the Qt platform plugin \"%1\"").arg(plugin);
}

void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        QString missing;
        {
            const std::lock_guard lock(heldMutex);
            missing = MissingPlugin();
        }
        if (missing.isEmpty())
            SayOnTerminal("cannot connect to the display (%s)", qPrintable(DisplaySettings()));
        else
            SayOnTerminal("cannot load %s (%s)", qPrintable(PluginAndPackage(missing)),
                          qPrintable(DisplaySettings()));
        // Not abort(): no core file, and nothing of the half-made application runs.
        std::_Exit(1);
    }
    const std::lock_guard lock(heldMutex);
    heldMessages->push_back(
        {type, QByteArray(context.category ? context.category : "default"), text});
}

// libwayland writes its own errors (an unset XDG_RUNTIME_DIR, say) straight to
// stderr; they are held with Qt's, and go where Qt's go once Qt has started.
std::atomic<bool> waylandHeld{false};

void HoldWaylandMessage(const char* format, va_list arguments) {
    char line[512];
    std::vsnprintf(line, sizeof line, format, arguments);
    if (!waylandHeld.load()) {
        std::fputs(line, stderr);
        return;
    }
    const std::lock_guard lock(heldMutex);
    heldMessages->push_back(
        {QtWarningMsg, QByteArrayLiteral("default"), QString::fromLocal8Bit(line).trimmed()});
}

// Only where Qt will try Wayland; the library is the one Qt's plugin then uses.
void HoldWaylandMessages() {
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qgetenv("XDG_SESSION_TYPE") != QByteArrayLiteral("wayland"))
        return;
    void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_GLOBAL);
    if (!library)
        return;
    using Handler = void (*)(const char*, va_list);
    auto* setHandler =
        reinterpret_cast<void (*)(Handler)>(dlsym(library, "wl_log_set_handler_client"));
    if (!setHandler)
        return;
    waylandHeld.store(true);
    setHandler(HoldWaylandMessage);
}

// Once started, a fatal error of Qt's (the display's connection lost, say)
// ends the program in one line and with code 1, as a display that cannot be
// opened does, rather than with a core file.
void AfterStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        handlerBeforeStart(type, context, text);
        return;
    }
    SayOnTerminal("%s (%s)", qPrintable(text.simplified()), qPrintable(DisplaySettings()));
    std::_Exit(1);
}

} // namespace

void ExitUnlessADisplayIsNamed() {
    // A platform chosen by the user (offscreen, say) needs no display of ours.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return;
    SayOnTerminal("no display; set DISPLAY or WAYLAND_DISPLAY");
    // No static destructors: threads that main started may still be running.
    std::_Exit(1);
}

void HoldStartMessages() {
    handlerBeforeStart = qInstallMessageHandler(HoldStartMessage);
    HoldWaylandMessages();
}

void ReleaseStartMessages() {
    qInstallMessageHandler(AfterStartMessage);
    waylandHeld.store(false);
    std::vector<HeldMessage> messages;
    QString missing;
    {
        const std::lock_guard lock(heldMutex);
        missing = MissingPlugin();
        messages.swap(*heldMessages);
    }
    // Qt found another plugin: one line says which one is missing, in place of
    // Qt's advice and of the errors of a connection that was never to be.
    if (!missing.isEmpty()) {
        SayOnTerminal("%s is not installed; running on %s", qPrintable(PluginAndPackage(missing)),
                      qPrintable(QGuiApplication::platformName()));
        return;
    }
    for (const HeldMessage& message : messages) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        handlerBeforeStart(message.type, context, message.text);
    }
}
