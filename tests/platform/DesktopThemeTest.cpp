#include "DesktopTheme.h"
#include "PrivateBus.h"
#include "TempFolder.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QEventLoop>
#include <QFont>
#include <QPalette>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Sets variables for one case and gives every one back its value, and Qt its
// desktop settings, afterwards.
class Environment {
public:
    explicit Environment(const std::map<std::string, std::string>& variables) {
        for (const char* name :
             {"XDG_CURRENT_DESKTOP", "QT_QPA_PLATFORMTHEME", "QT_QPA_PLATFORM", "GTK_THEME",
              "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID", "KDE_FULL_SESSION"}) {
            if (qEnvironmentVariableIsSet(name))
                saved_[name] = qgetenv(name);
            qunsetenv(name);
        }
        for (const auto& [name, value] : variables)
            qputenv(name.c_str(), QByteArray::fromStdString(value));
    }
    ~Environment() {
        for (const char* name :
             {"XDG_CURRENT_DESKTOP", "QT_QPA_PLATFORMTHEME", "QT_QPA_PLATFORM", "GTK_THEME",
              "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID", "KDE_FULL_SESSION"})
            qunsetenv(name);
        for (const auto& [name, value] : saved_)
            qputenv(name.c_str(), value);
        QGuiApplication::setDesktopSettingsAware(true);
    }

private:
    std::map<std::string, QByteArray> saved_;
};

TEST(DesktopTheme, takesQtsGnomeThemeOnlyWhereQtWouldLoadGtk3sAndNobodyChoseOne) {
    struct Row {
        const char* name;
        std::map<std::string, std::string> variables;
        bool chosen;
    };
    const Row rows[] = {
        {"GNOME", {{"XDG_CURRENT_DESKTOP", "GNOME"}}, true},
        {"Ubuntu's GNOME", {{"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}}, true},
        {"GNOME on Wayland",
         {{"XDG_CURRENT_DESKTOP", "GNOME"}, {"QT_QPA_PLATFORM", "wayland"}},
         true},
        {"an older GNOME session", {{"DESKTOP_SESSION", "gnome"}}, true},
        {"a theme the user chose",
         {{"XDG_CURRENT_DESKTOP", "GNOME"}, {"QT_QPA_PLATFORMTHEME", "gtk3"}},
         false},
        {"the offscreen platform",
         {{"XDG_CURRENT_DESKTOP", "GNOME"}, {"QT_QPA_PLATFORM", "offscreen"}},
         false},
        {"KDE", {{"XDG_CURRENT_DESKTOP", "KDE"}}, false},
        {"XFCE, whose settings the GTK theme reads elsewhere",
         {{"XDG_CURRENT_DESKTOP", "XFCE"}},
         false},
        {"no desktop", {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Environment environment(row.variables);
        const QByteArray themeBefore = qgetenv("QT_QPA_PLATFORMTHEME");
        EXPECT_EQ(ChooseDesktopTheme().has_value(), row.chosen);
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORMTHEME"), row.chosen ? QByteArray("gnome") : themeBefore);
    }
}

TEST(DesktopTheme, readsGtksSettingsFilesTheUsersFirst) {
    const TempFolder folder;
    const std::filesystem::path user = folder.path() / "user", system = folder.path() / "system";
    std::filesystem::create_directories(user / "gtk-3.0");
    std::filesystem::create_directories(system / "gtk-3.0");
    std::ofstream(user / "gtk-3.0/settings.ini")
        << "[Settings]\ngtk-font-name = \"Cantarell 11\"\ngtk-cursor-blink=false\n"
           "[Other]\ngtk-theme-name = Ignored\n";
    std::ofstream(system / "gtk-3.0/settings.ini")
        << "[Settings]\n# a comment\ngtk-font-name = Serif 9\ngtk-theme-name = Adwaita-dark\n"
           "gtk-application-prefer-dark-theme = 1\ngtk-dnd-drag-threshold = 12\n";
    // No bus: the portal gives nothing, as on a desktop without one.
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            "unix:path=" + QByteArray::fromStdString((folder.path() / "no-bus").string()));
    const DesktopSettings settings =
        ReadDesktopSettings({.gtkTheme = QString(),
                             .configDirs = {QString::fromStdString(user.string()),
                                            QString::fromStdString(system.string())}});
    EXPECT_EQ(settings.fontName, QStringLiteral("Cantarell 11"));
    EXPECT_EQ(settings.cursorBlink, false);
    EXPECT_EQ(settings.themeName, QStringLiteral("Adwaita-dark"));
    EXPECT_EQ(settings.preferDark, true);
    EXPECT_EQ(settings.dragThreshold, 12);
    EXPECT_FALSE(settings.cursorBlinkTime);
    EXPECT_FALSE(settings.darkColourScheme);
}

DesktopSettings Settings(QString fromEnvironment, QString name, std::optional<bool> preferDark,
                         bool darkColourScheme = false) {
    DesktopSettings settings;
    settings.themeFromEnvironment = std::move(fromEnvironment);
    settings.themeName = std::move(name);
    settings.preferDark = preferDark;
    settings.darkColourScheme = darkColourScheme;
    return settings;
}

TEST(DesktopTheme, isDarkWhereGtk3sThemeWouldBe) {
    struct Row {
        const char* name;
        DesktopSettings settings;
        bool dark;
    };
    const QString none;
    const Row rows[] = {
        {"nothing said", Settings(none, none, std::nullopt), false},
        {"GTK_THEME's dark variant", Settings(QStringLiteral("Adwaita:dark"), none, std::nullopt),
         true},
        {"GTK_THEME light over a dark preference", Settings(QStringLiteral("Adwaita"), none, true),
         false},
        {"a dark theme's name", Settings(none, QStringLiteral("Adwaita-dark"), std::nullopt), true},
        {"a name with dark inside a word", Settings(none, QStringLiteral("Darkling"), std::nullopt),
         false},
        {"the dark preference", Settings(none, QStringLiteral("Adwaita"), true), true},
        {"the portal's colour scheme", Settings(none, none, std::nullopt, true), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IsDark(row.settings), row.dark);
    }
}

TEST(DesktopTheme, givesTheApplicationTheDarkPaletteFontAndBlink) {
    const QPalette palette = QApplication::palette();
    const QFont font = QApplication::font();
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    DesktopSettings settings = Settings(QStringLiteral("Adwaita:dark"), QString(), std::nullopt);
    settings.fontName = QStringLiteral("DejaVu Serif Bold 13");
    settings.cursorBlinkTime = 900;
    ApplyDesktopSettings(settings);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x32, 0x32, 0x32));
    EXPECT_EQ(QApplication::palette().color(QPalette::WindowText), QColor(0xf0, 0xf0, 0xf0));
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    // Qt 6.6's accent role is the dark highlight's blue, greyed where the highlight is.
    const struct {
        const char* name;
        QPalette::ColorGroup group;
        QColor accent;
    } groups[] = {{"active", QPalette::Active, QColor(0x30, 0x8c, 0xc6)},
                  {"inactive", QPalette::Inactive, QColor(0x30, 0x8c, 0xc6)},
                  {"disabled", QPalette::Disabled, QColor(0x91, 0x91, 0x91)}};
    for (const auto& g : groups) {
        SCOPED_TRACE(g.name);
        EXPECT_EQ(QApplication::palette().color(g.group, QPalette::Accent), g.accent);
    }
#endif
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(QApplication::font().pointSizeF(), 13.0);
    EXPECT_EQ(QApplication::font().weight(), QFont::Bold);
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 900);
    QApplication::setPalette(palette);
    QApplication::setFont(font);
    QGuiApplication::styleHints()->setCursorFlashTime(flash);
}

// The settings portal as a desktop, or a buggy or hostile program, serves it: every
// ReadAll is answered with what reply makes of the call.
class FakePortal : public QDBusVirtualObject {
public:
    using Reply = std::function<void(QDBusMessage&)>;
    explicit FakePortal(Reply reply) : reply_(std::move(reply)) {}
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != QLatin1String("ReadAll"))
            return false;
        QDBusMessage answer = message.createReply();
        reply_(answer);
        connection.send(answer);
        return true;
    }

private:
    Reply reply_;
};

// The portal served on a thread of its own, as the reader blocks its thread in the call.
class PortalThread {
public:
    PortalThread(const QString& address, const FakePortal::Reply& reply)
        : thread_([this, address, reply] { Serve(address, reply); }) {
        ready_.get_future().wait();
    }
    ~PortalThread() {
        stop_ = true;
        thread_.join();
    }
    PortalThread(const PortalThread&) = delete;
    PortalThread& operator=(const PortalThread&) = delete;
    bool serving() const { return serving_; }

private:
    void Serve(const QString& address, const FakePortal::Reply& reply) {
        const QString name = QStringLiteral("fake portal");
        {
            QEventLoop loop;
            QDBusConnection server = QDBusConnection::connectToBus(address, name);
            FakePortal portal(reply);
            serving_ = server.isConnected() &&
                       server.registerVirtualObject(
                           QStringLiteral("/org/freedesktop/portal/desktop"), &portal) &&
                       server.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
            // The stop is polled here: a call queued from the test's thread would pass through Qt,
            // whose hand-over ThreadSanitizer cannot see.
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
                if (stop_)
                    loop.quit();
            });
            poll.start(10);
            ready_.set_value();
            loop.exec();
            server.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
        }
        QDBusConnection::disconnectFromBus(name);
    }

    std::promise<void> ready_;
    std::atomic<bool> serving_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

using Values = QMap<QString, QVariantMap>;

// A value as a variant inside its variant, as some portals give them.
QVariant Wrapped(const QVariant& value) {
    return QVariant::fromValue(QDBusVariant(value));
}

TEST(DesktopTheme, takesFromTheSettingsPortalOnlyWhatHasTheTypesItGives) {
    qDBusRegisterMetaType<Values>();
    qDBusRegisterMetaType<QMap<QString, QString>>();
    qDBusRegisterMetaType<QMap<QString, QStringList>>();
    qDBusRegisterMetaType<QMap<QString, QMap<QString, QString>>>();
    qDBusRegisterMetaType<QMap<int, QVariantMap>>();
    const PrivateBus bus;
    if (bus.address().isEmpty())
        GTEST_SKIP() << "no dbus-daemon to run a private session bus (package dbus-daemon)";
    const QString desktop = QStringLiteral("org.gnome.desktop.interface");
    const QString appearance = QStringLiteral("org.freedesktop.appearance");
    struct Row {
        const char* name;
        FakePortal::Reply reply;
        QString font;
        bool dark;
        std::optional<bool> blink;
    };
    const Row rows[] = {
        {"a{sa{sv}}, as the portal answers",
         [&](QDBusMessage& m) {
             m << QVariant::fromValue(
                 Values{{desktop,
                         {{QStringLiteral("font-name"), QStringLiteral("Serif 13")},
                          {QStringLiteral("cursor-blink"), false}}},
                        {appearance, {{QStringLiteral("color-scheme"), 1u}}}});
         },
         QStringLiteral("Serif 13"), true, false},
        {"a{sa{sv}} with each value wrapped once more",
         [&](QDBusMessage& m) {
             m << QVariant::fromValue(
                 Values{{desktop,
                         {{QStringLiteral("font-name"), Wrapped(QStringLiteral("Serif 13"))},
                          {QStringLiteral("cursor-blink"), Wrapped(false)}}},
                        {appearance, {{QStringLiteral("color-scheme"), Wrapped(1u)}}}});
         },
         QStringLiteral("Serif 13"), true, false},
        {"a{sa{sv}} with values of other types",
         [&](QDBusMessage& m) {
             m << QVariant::fromValue(Values{
                 {desktop,
                  {{QStringLiteral("font-name"), Wrapped(13)},
                   {QStringLiteral("cursor-blink"), Wrapped(QStringLiteral("false"))}}},
                 {appearance, {{QStringLiteral("color-scheme"), Wrapped(QStringLiteral("1"))}}}});
         },
         QString(), false, std::nullopt},
        {"a font name of a million characters",
         [&](QDBusMessage& m) {
             m << QVariant::fromValue(Values{
                 {desktop,
                  {{QStringLiteral("font-name"), Wrapped(QString(1000000, u'x') + " 13")}}}});
         },
         QString(256, u'x'), false, std::nullopt},
        {"a{ss}",
         [&](QDBusMessage& m) {
             m << QVariant::fromValue(QMap<QString, QString>{{desktop, QStringLiteral("x")}});
         },
         QString(), false, std::nullopt},
        {"a{sas}",
         [&](QDBusMessage& m) {
             m << QVariant::fromValue(QMap<QString, QStringList>{{desktop, {"font-name"}}});
         },
         QString(), false, std::nullopt},
        {"a{sa{ss}}",
         [&](QDBusMessage& m) {
             m << QVariant::fromValue(QMap<QString, QMap<QString, QString>>{
                 {desktop, {{QStringLiteral("font-name"), QStringLiteral("Serif 13")}}}});
         },
         QString(), false, std::nullopt},
        {"a{ia{sv}}",
         [&](QDBusMessage& m) {
             m << QVariant::fromValue(QMap<int, QVariantMap>{
                 {1, {{QStringLiteral("font-name"), Wrapped(QStringLiteral("Serif 13"))}}}});
         },
         QString(), false, std::nullopt},
        {"a{sa{sv}} and a second argument",
         [&](QDBusMessage& m) {
             m << QVariant::fromValue(Values{
                      {desktop,
                       {{QStringLiteral("font-name"), Wrapped(QStringLiteral("Serif 13"))}}}})
               << 7;
         },
         QString(), false, std::nullopt},
        {"no argument at all", [](QDBusMessage&) {}, QString(), false, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PortalThread portal(bus.address(), row.reply);
        ASSERT_TRUE(portal.serving());
        const QString name = QStringLiteral("reader");
        {
            QDBusConnection reader = QDBusConnection::connectToBus(bus.address(), name);
            ASSERT_TRUE(reader.isConnected());
            const DesktopSettings settings = ReadDesktopSettings({}, reader);
            EXPECT_EQ(settings.fontName, row.font);
            EXPECT_EQ(settings.darkColourScheme, row.dark);
            EXPECT_EQ(settings.cursorBlink, row.blink);
            EXPECT_TRUE(settings.themeName.isEmpty());
        }
        QDBusConnection::disconnectFromBus(name);
    }
}

TEST(DesktopTheme, readsOfASettingsFileOnlyARegularFilesFirst64KiB) {
    const TempFolder folder;
    const std::filesystem::path config = folder.path() / "config";
    const std::filesystem::path file = config / "gtk-3.0/settings.ini";
    const std::string header = "[Settings]\ngtk-cursor-blink = false\n";
    const auto write = [&](const std::string& bytes) { std::ofstream(file) << bytes; };
    // A file of size bytes, all of them NUL but its first ones: no disk is spent on it.
    const auto sparse = [&](const std::string& start, off_t size) {
        write(start);
        ASSERT_EQ(::truncate(file.c_str(), size), 0);
    };
    struct Row {
        const char* name;
        std::function<void()> setUp;
        QString font;
        std::optional<bool> blink;
    };
    const Row rows[] = {
        {"a short file", [&] { write(header + "gtk-font-name = Serif 13\n"); },
         QStringLiteral("Serif 13"), false},
        {"a FIFO without a writer", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, QString(),
         std::nullopt},
        {"a folder", [&] { std::filesystem::create_directory(file); }, QString(), std::nullopt},
        {"the zero device", [&] { std::filesystem::create_symlink("/dev/zero", file); }, QString(),
         std::nullopt},
        {"a 2 GB line after gtk-font-name=",
         [&] { sparse(header + "gtk-font-name=", off_t{2000} * 1000 * 1000); }, QString(), false},
        {"a line of 512 MiB before the settings",
         [&] {
             sparse("", off_t{512} * 1024 * 1024 - 1);
             std::ofstream(file, std::ios::app) << "\n" << header;
         },
         QString(), std::nullopt},
        {"a font named across the 64 KiB mark",
         [&] {
             write(header + std::string(64 * 1024 - header.size() - 20, '#') +
                   "\ngtk-font-name = Serif 13\n");
         },
         QString(), false},
        {"a font named just within 64 KiB",
         [&] {
             const std::string font = "\ngtk-font-name = Serif 13\n";
             write(header + std::string(64 * 1024 - header.size() - font.size(), '#') + font);
         },
         QStringLiteral("Serif 13"), false},
        {"a font name of a million characters",
         [&] { write(header + "gtk-font-name = " + std::string(60000, 'x') + "\n"); },
         QString(256, u'x'), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove_all(config);
        std::filesystem::create_directories(file.parent_path());
        row.setUp();
        const DesktopPlaces places{.gtkTheme = QString(),
                                   .configDirs = {QString::fromStdString(config.string())}};
        std::future<DesktopSettings> reading = std::async(std::launch::async, [&] {
            return ReadDesktopSettings(places, QDBusConnection(QString()));
        });
        const bool done = reading.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        if (!done) {
            // A reader stuck in the FIFO's open: a writer lets it go on.
            ::close(::open(file.c_str(), O_WRONLY | O_NONBLOCK));
        }
        ASSERT_TRUE(done) << "the reading blocked";
        const DesktopSettings settings = reading.get();
        EXPECT_EQ(settings.fontName, row.font);
        EXPECT_EQ(settings.cursorBlink, row.blink);
    }
}

} // namespace
