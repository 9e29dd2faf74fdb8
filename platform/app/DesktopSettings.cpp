#include "DesktopSettings.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The longest value taken from the desktop; a font or theme name is far shorter.
constexpr qsizetype LongestValue = 256;

// What the portal holds under these names, read as the desktop's own values when they
// have the type that the portal gives them; anything else is passed over.
void ReadValue(DesktopSettings& settings, const QString& space, const QString& key,
               const QVariant& value) {
    const auto text = [&value]() -> std::optional<QString> {
        if (value.userType() != QMetaType::QString)
            return std::nullopt;
        return value.toString().left(LongestValue);
    };
    const auto number = [&value]() -> std::optional<int> {
        if (value.userType() != QMetaType::Int)
            return std::nullopt;
        return value.toInt();
    };
    if (space == QLatin1String("org.freedesktop.appearance")) {
        if (key == QLatin1String("color-scheme") && value.userType() == QMetaType::UInt)
            settings.darkColourScheme = value.toUInt() == 1;
    } else if (space == QLatin1String("org.gnome.desktop.interface")) {
        if (key == QLatin1String("gtk-theme"))
            settings.themeName = text().value_or(QString());
        else if (key == QLatin1String("font-name"))
            settings.fontName = text().value_or(QString());
        else if (key == QLatin1String("cursor-blink") && value.userType() == QMetaType::Bool)
            settings.cursorBlink = value.toBool();
        else if (key == QLatin1String("cursor-blink-time"))
            settings.cursorBlinkTime = number();
    } else if (space == QLatin1String("org.gnome.settings-daemon.peripherals.mouse")) {
        if (key == QLatin1String("drag-threshold"))
            settings.dragThreshold = number();
    }
}

// Some portals wrap a value in a variant once more, as their Read does.
QVariant Unwrapped(QVariant value) {
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

// The portal's reply to ReadAll: namespace -> key -> variant.
constexpr char ReadAllSignature[] = "a{sa{sv}}";

// One call for all of it; a desktop without the portal answers at once, as it
// is never started for this. A reply of any other type is passed over whole,
// before any of it is read: demarshalling it as the expected type would read
// out of its bounds.
void ReadPortal(DesktopSettings& settings, const QDBusConnection& bus) {
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("ReadAll"));
    call.setAutoStartService(false);
    call << QStringList{QStringLiteral("org.freedesktop.appearance"),
                        QStringLiteral("org.gnome.desktop.interface"),
                        QStringLiteral("org.gnome.settings-daemon.peripherals.mouse")};
    const QDBusMessage reply = bus.call(call, QDBus::Block, 200);
    if (reply.type() != QDBusMessage::ReplyMessage ||
        reply.signature() != QLatin1String(ReadAllSignature))
        return;
    const QDBusArgument spaces = reply.arguments().constFirst().value<QDBusArgument>();
    spaces.beginMap();
    while (!spaces.atEnd()) {
        QString space;
        spaces.beginMapEntry();
        spaces >> space;
        spaces.beginMap();
        while (!spaces.atEnd()) {
            QString key;
            QDBusVariant value;
            spaces.beginMapEntry();
            spaces >> key >> value;
            spaces.endMapEntry();
            ReadValue(settings, space, key, Unwrapped(value.variant()));
        }
        spaces.endMap();
        spaces.endMapEntry();
    }
    spaces.endMap();
}

std::optional<bool> Boolean(const QString& text) {
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return std::nullopt;
}

std::optional<int> Number(const QString& text) {
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// GTK's own settings.ini holds a few short lines; more than this is not read.
constexpr qsizetype SettingsFilePrefix = qsizetype{64} * 1024;

// The file's first SettingsFilePrefix bytes, without a line that they cut off. Only a
// regular file is read: a FIFO or a device could block the open or the read for good.
QByteArray SettingsFileStart(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray bytes;
    struct stat file {};
    if (::fstat(fd, &file) == 0 && S_ISREG(file.st_mode)) {
        bytes.resize(SettingsFilePrefix + 1);
        qsizetype filled = 0;
        while (filled < bytes.size()) {
            const ssize_t got =
                ::read(fd, bytes.data() + filled, static_cast<std::size_t>(bytes.size() - filled));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            filled += got;
        }
        bytes.truncate(filled);
        if (bytes.size() > SettingsFilePrefix)
            bytes.truncate(bytes.lastIndexOf('\n', SettingsFilePrefix - 1) + 1);
    }
    ::close(fd);
    return bytes;
}

// GTK's own settings file: "key = value" lines under [Settings]. What the
// desktop already gave stays.
void ReadSettingsFile(DesktopSettings& settings, const QString& path) {
    const QByteArray bytes = SettingsFileStart(path);
    bool inSettings = false;
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const QString line =
            QString::fromUtf8(QByteArrayView(bytes).sliced(start, end - start)).trimmed();
        start = end + 1;
        if (line.startsWith(u'[')) {
            inSettings = line == QLatin1String("[Settings]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inSettings || equals < 0 || line.startsWith(u'#'))
            continue;
        const QString key = line.left(equals).trimmed();
        QString value = line.mid(equals + 1).trimmed().left(LongestValue);
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        if (key == QLatin1String("gtk-theme-name") && settings.themeName.isEmpty())
            settings.themeName = value;
        else if (key == QLatin1String("gtk-application-prefer-dark-theme") && !settings.preferDark)
            settings.preferDark = Boolean(value);
        else if (key == QLatin1String("gtk-font-name") && settings.fontName.isEmpty())
            settings.fontName = value;
        else if (key == QLatin1String("gtk-cursor-blink") && !settings.cursorBlink)
            settings.cursorBlink = Boolean(value);
        else if (key == QLatin1String("gtk-cursor-blink-time") && !settings.cursorBlinkTime)
            settings.cursorBlinkTime = Number(value);
        else if (key == QLatin1String("gtk-dnd-drag-threshold") && !settings.dragThreshold)
            settings.dragThreshold = Number(value);
    }
}

} // namespace

DesktopSettings ReadDesktopSettings(const DesktopPlaces& places) {
    return ReadDesktopSettings(places, QDBusConnection::sessionBus());
}

DesktopSettings ReadDesktopSettings(const DesktopPlaces& places, const QDBusConnection& bus) {
    DesktopSettings settings;
    settings.themeFromEnvironment = places.gtkTheme;
    ReadPortal(settings, bus);
    for (const QString& dir : places.configDirs)
        ReadSettingsFile(settings, dir + QStringLiteral("/gtk-3.0/settings.ini"));
    return settings;
}
