#include "DesktopTheme.h"
#include "TempFolder.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyleHints>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>

namespace {

// Sets variables for one case and gives every one back its value, and Qt its
// desktop settings, afterwards.
class Environment {
public:
    // Clears all the listed variables before setting the case's own, so the desktop the tests run
    // on has no say. A case may only set names from this list; another would be neither saved nor
    // removed afterwards.
    explicit Environment(const std::map<std::string, std::string>& variables) {
        for (const char* name :
             {"XDG_CURRENT_DESKTOP", "QT_QPA_PLATFORMTHEME", "QT_QPA_PLATFORM", "GTK_THEME",
              "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID", "KDE_FULL_SESSION"}) {
            // Tells an empty variable from a missing one: the first is saved and comes back empty,
            // the second leaves no entry and stays unset.
            if (qEnvironmentVariableIsSet(name))
                saved_[name] = qgetenv(name);
            qunsetenv(name);
        }
        for (const auto& [name, value] : variables)
            qputenv(name.c_str(), QByteArray::fromStdString(value));
    }
    ~Environment() {
        // Unsets everything first, because the code under test may have added a variable that
        // wasn't there before, such as QT_QPA_PLATFORMTHEME.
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
        // Read after the case's variables are set. Where no theme is chosen the variable must keep
        // this value, so the user's "gtk3" survives.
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
    // The user's file gives a quoted font and the blink setting. Its theme name stands under
    // another section and must not count.
    std::ofstream(user / "gtk-3.0/settings.ini")
        << "[Settings]\ngtk-font-name = \"Cantarell 11\"\ngtk-cursor-blink=false\n"
           "[Other]\ngtk-theme-name = Ignored\n";
    std::ofstream(system / "gtk-3.0/settings.ini")
        << "[Settings]\n# a comment\ngtk-font-name = Serif 9\ngtk-theme-name = Adwaita-dark\n"
           "gtk-application-prefer-dark-theme = 1\ngtk-dnd-drag-threshold = 12\n";
    // No bus: the portal gives nothing, as on a desktop without one.
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            "unix:path=" + QByteArray::fromStdString((folder.path() / "no-bus").string()));
    // The directories are given in order of precedence, the user's before the system's.
    const DesktopSettings settings =
        ReadDesktopSettings({.gtkTheme = QString(),
                             .configDirs = {QString::fromStdString(user.string()),
                                            QString::fromStdString(system.string())}});
    // Settled key by key: both files name a font and the user's wins, without its quotes, while
    // the theme, the dark preference and the threshold come from the system's file.
    EXPECT_EQ(settings.fontName, QStringLiteral("Cantarell 11"));
    EXPECT_EQ(settings.cursorBlink, false);
    EXPECT_EQ(settings.themeName, QStringLiteral("Adwaita-dark"));
    EXPECT_EQ(settings.preferDark, true);
    EXPECT_EQ(settings.dragThreshold, 12);
    // Neither file mentions a blink time, so it stays unset instead of getting a made-up default.
    EXPECT_FALSE(settings.cursorBlinkTime);
    EXPECT_FALSE(settings.darkColourScheme);
}

// Fills only what decides between dark and light. An empty preferDark means that nobody stated a
// preference, which differs from a stated false.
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
    // A theme from the environment decides alone: plain "Adwaita" there is light despite a dark
    // preference. Without one, a dark theme name, the preference or the portal's scheme is each
    // enough. "Darkling" shows that dark has to be a separate part of the name.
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

} // namespace
