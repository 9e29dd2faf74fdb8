#include "DesktopTheme.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleHints>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

// The desktops on which Qt prefers the GTK 3 theme and whose settings the
// portal gives under GNOME's names.
constexpr std::array GnomeDesktops{"GNOME", "UNITY"};

// As Qt names the desktop: XDG_CURRENT_DESKTOP, else the older variables.
QStringList DesktopNames() {
    const QByteArray current = qgetenv("XDG_CURRENT_DESKTOP").toUpper();
    if (!current.isEmpty())
        return QString::fromLatin1(current).split(u':');
    if (!qEnvironmentVariableIsEmpty("KDE_FULL_SESSION"))
        return {QStringLiteral("KDE")};
    if (!qEnvironmentVariableIsEmpty("GNOME_DESKTOP_SESSION_ID"))
        return {QStringLiteral("GNOME")};
    const QString session = qEnvironmentVariable("DESKTOP_SESSION").section(u'/', -1);
    return {session.toUpper()};
}

bool QtWouldLoadGtkThemeOnGnome() {
    const QStringList names = DesktopNames();
    for (const QString& name : names) {
        // Qt takes the first desktop it knows; KDE has a theme of its own.
        if (name == QLatin1String("KDE"))
            return false;
        for (const char* gnome : GnomeDesktops)
            if (name == QLatin1String(gnome))
                return true;
    }
    return false;
}

} // namespace

bool DesktopPlatform() {
    const QString platforms = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (platforms.isEmpty())
        return true;
    for (const QString& entry : platforms.split(u';', Qt::SkipEmptyParts)) {
        const QString name = entry.section(u':', 0, 0);
        if (name != QLatin1String("xcb") && !name.startsWith(QLatin1String("wayland")))
            return false;
    }
    return true;
}

namespace {

// Qt's own palette for a dark appearance, which is what the GTK 3 theme gives
// for a dark GTK theme: per colour group (active, disabled, inactive), each
// role of Qt 6.4 in QPalette's order. Roles that later Qt releases add come
// after these and are set from them below.
constexpr int Roles = 21;
constexpr std::array<std::array<std::uint32_t, Roles>, 3> DarkPalette{{
    {0xfff0f0f0, 0xff323232, 0xff4b4b4b, 0xff2a2a2a, 0xff212121, 0xff262626, 0xfff0f0f0,
     0xff4b4b4b, 0xfff0f0f0, 0xff242424, 0xff323232, 0xff191919, 0xff308cc6, 0xfff0f0f0,
     0xff308cc6, 0xffff00ff, 0xff2b2b2b, 0xff000000, 0xffffffdc, 0xff000000, 0x80f0f0f0},
    {0xff828282, 0xff323232, 0xff4b4b4b, 0xff2a2a2a, 0xffbebebe, 0xff262626, 0xff828282,
     0xff4b4b4b, 0xff828282, 0xff323232, 0xff323232, 0xff252525, 0xff919191, 0xfff0f0f0,
     0xff308cc6, 0xffff00ff, 0xff2b2b2b, 0xff000000, 0xffffffdc, 0xff000000, 0x80f0f0f0},
    {0xfff0f0f0, 0xff323232, 0xff4b4b4b, 0xff2a2a2a, 0xff212121, 0xff262626, 0xfff0f0f0,
     0xff4b4b4b, 0xfff0f0f0, 0xff242424, 0xff323232, 0xff191919, 0xff308cc6, 0xfff0f0f0,
     0xff308cc6, 0xffff00ff, 0xff2b2b2b, 0xff000000, 0xffffffdc, 0xff000000, 0x80f0f0f0},
}};
constexpr std::array Groups{QPalette::Active, QPalette::Disabled, QPalette::Inactive};

QPalette Dark() {
    QPalette palette;
    for (std::size_t group = 0; group < Groups.size(); ++group) {
        for (int role = 0; role < Roles; ++role)
            palette.setColor(Groups[group], QPalette::ColorRole(role),
                             QColor::fromRgba(DarkPalette[group][static_cast<std::size_t>(role)]));
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        // Qt 6.6's accent: the highlight, which is what Qt derives it from where a palette
        // leaves it unset, so that checked and focused marks keep the dark theme's blue.
        palette.setColor(Groups[group], QPalette::Accent,
                         palette.color(Groups[group], QPalette::Highlight));
#endif
    }
    return palette;
}

// Pango's "Family [Style...] Size", as the GTK 3 theme turns it into a font, no larger
// than largestPoints.
QFont FontFromPango(const QString& name, double largestPoints) {
    QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    bool ok = false;
    const double size = words.isEmpty() ? 0 : words.constLast().toDouble(&ok);
    if (ok)
        words.removeLast();
    QFont font;
    while (words.size() > 1) {
        const QString style = words.constLast().toLower();
        if (style == QLatin1String("bold"))
            font.setWeight(QFont::Bold);
        else if (style == QLatin1String("italic") || style == QLatin1String("oblique"))
            font.setItalic(true);
        else
            break;
        words.removeLast();
    }
    font.setFamily(words.join(u' '));
    if (ok && size > 0)
        font.setPointSizeF(std::min(size, largestPoints));
    return font;
}

} // namespace

double LargestFontPoints(const QScreen* screen) {
    // A line of text at most a 24th of the screen's height: the longest box (the rules, a
    // paragraph wrapped at half the screen's width) then still fits on it with its button.
    // Never below GTK's default size, which a tiny screen would otherwise shrink.
    constexpr double LinesOnScreen = 24;
    constexpr double GtkDefaultPoints = 10;
    constexpr double WithoutScreen = 32; // as on a screen 1024 pixels high at 96 dpi
    if (!screen || screen->availableGeometry().height() <= 0 || screen->logicalDotsPerInchY() <= 0)
        return WithoutScreen;
    return std::max(GtkDefaultPoints, screen->availableGeometry().height() / LinesOnScreen * 72 /
                                          screen->logicalDotsPerInchY());
}

std::optional<DesktopPlaces> ChooseDesktopTheme() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME") || !DesktopPlatform() ||
        !QtWouldLoadGtkThemeOnGnome())
        return std::nullopt;
    // Qt loads the first theme plugin it finds among the named theme and the
    // desktop's; a program that leaves the desktop's aside is left with the
    // named one, built into Qt.
    qputenv("QT_QPA_PLATFORMTHEME", "gnome");
    QGuiApplication::setDesktopSettingsAware(false);
    DesktopPlaces places;
    places.gtkTheme = qEnvironmentVariable("GTK_THEME");
    const QString home = qEnvironmentVariable("HOME");
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty() && !home.isEmpty())
        configHome = home + QStringLiteral("/.config");
    if (!configHome.isEmpty())
        places.configDirs << configHome;
    QString configDirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (configDirs.isEmpty())
        configDirs = QStringLiteral("/etc/xdg");
    places.configDirs << configDirs.split(u':', Qt::SkipEmptyParts);
    places.configDirs << QStringLiteral("/etc");
    return places;
}

bool IsDark(const DesktopSettings& settings) {
    static const QRegularExpression darkName(QStringLiteral("[:-]dark"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (!settings.themeFromEnvironment.isEmpty())
        return darkName.match(settings.themeFromEnvironment).hasMatch();
    if (settings.preferDark.value_or(false) || settings.darkColourScheme)
        return true;
    return darkName.match(settings.themeName).hasMatch();
}

void ApplyDesktopSettings(const DesktopSettings& settings) {
    // The theme is chosen; from here on Qt follows the desktop as ever (its icon theme, say).
    QGuiApplication::setDesktopSettingsAware(true);
    if (IsDark(settings))
        QApplication::setPalette(Dark());
    // GTK's own defaults where the desktop says nothing.
    QApplication::setFont(
        FontFromPango(settings.fontName.isEmpty() ? QStringLiteral("Sans 10") : settings.fontName,
                      LargestFontPoints(QGuiApplication::primaryScreen())));
    QStyleHints* hints = QGuiApplication::styleHints();
    hints->setCursorFlashTime(
        settings.cursorBlink.value_or(true) ? settings.cursorBlinkTime.value_or(1200) : 0);
    hints->setStartDragDistance(settings.dragThreshold.value_or(8));
}
