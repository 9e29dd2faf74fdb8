#pragma once

// GTK's settings read without GTK, for the look the program gives itself on GNOME
// (see DesktopTheme.h).

#include <QString>
#include <QStringList>
#include <optional>

class QDBusConnection;

// GTK's settings as the desktop gives them; empty where it gives none.
struct DesktopSettings {
    QString themeFromEnvironment; // GTK_THEME, which overrides the rest
    QString themeName;            // the desktop's gtk-theme, else settings.ini's
    std::optional<bool> preferDark;
    bool darkColourScheme = false; // the settings portal's color-scheme is "prefer dark"
    QString fontName;              // Pango's form: "Cantarell 11"
    std::optional<bool> cursorBlink;
    std::optional<int> cursorBlinkTime; // ms of a whole on-off cycle
    std::optional<int> dragThreshold;   // pixels
};

// What the program needs of the environment to read the settings, taken on
// the GUI thread so that a worker reads no variable.
struct DesktopPlaces {
    QString gtkTheme;       // GTK_THEME
    QStringList configDirs; // where GTK looks for gtk-3.0/settings.ini, the user's first
};

// Reads GTK's settings: the settings portal on the session bus (never started
// for this, and given at most a fifth of a second), then GTK's settings.ini
// files. Any thread; no widget and no application object needed. Only the
// values used are taken, each of the type the desktop gives it and at most 256
// characters long; of a settings file only the first 64 KiB, and only where it
// is a regular file.
DesktopSettings ReadDesktopSettings(const DesktopPlaces& places);
// The same with the portal asked on bus (none where it is not connected).
DesktopSettings ReadDesktopSettings(const DesktopPlaces& places, const QDBusConnection& bus);
