#pragma once

#include "DesktopSettings.h"

#include <optional>

class QScreen;

// On GNOME, Qt would load the GTK 3 platform theme, which costs a start-up
// two to three times as long and some 70 MiB for what this window takes of
// it: a dark palette where the GTK theme is dark, the desktop's font for the
// message boxes and the text cursor's blink. The program picks Qt's own GNOME
// theme instead (the same icons, button texts and dialog layout) and reads
// those settings itself, without GTK.

// True where Qt runs on a desktop's display (X11 or Wayland, not offscreen,
// say): there it loads a desktop theme and its accessibility bridge uses the
// session bus.
bool DesktopPlatform();

// Before the application object and before any other thread: where Qt would
// choose the GTK 3 theme on GNOME, and neither the user (QT_QPA_PLATFORMTHEME)
// nor a platform without one (offscreen, say) decides otherwise, selects Qt's
// GNOME theme and returns where to read the look. Nothing otherwise.
std::optional<DesktopPlaces> ChooseDesktopTheme();

// The largest font, in points, that a desktop setting may give the application on this
// screen: a line of text a 24th of its height, but never less than GTK's default of 10.
double LargestFontPoints(const QScreen* screen);

// True where GTK 3's theme would make Qt's palette dark.
bool IsDark(const DesktopSettings& settings);

// Gives the application what the GTK 3 theme would: Qt's dark palette for a
// dark GTK theme, the desktop's font and the cursor's blink; and lets Qt take
// the desktop's settings again (ChooseDesktopTheme turned that off while the
// application object chose its theme). A font larger than LargestFontPoints
// on the primary screen is given that size. After the application object,
// before the first widget.
void ApplyDesktopSettings(const DesktopSettings& settings);
