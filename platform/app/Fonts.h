#pragma once

// Maps the Windows faces the layout names onto free look-alikes.
void InstallFontSubstitutes();

// With no font at all every glyph is drawn as a box: says why, in one line on
// stderr, and lets the program go on. Cheap once fontconfig is initialised.
void ReportMissingFonts();

// On the start-up worker, once FcInit has loaded the user's whole fontconfig
// setup: finds every face that the layout's families, Qt's default family and
// their fallbacks for the characters of Windows-1252 can resolve to.
void ChooseFaces();

// GUI thread, after StartUpWork::WaitForFonts and the desktop's look, before
// the first font is resolved: leaves fontconfig's list of fonts, which Qt's
// font database copies in full, with only the faces ChooseFaces found and those
// the application's font resolves to. Rules, substitutions and rendering
// settings stay the user's own. Where a face cannot be found, or a family would
// resolve to another face than under the whole list, the list stays whole.
// Returns whether it was trimmed.
bool KeepOnlyTheFacesInUse();
