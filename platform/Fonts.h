#pragma once

// Maps the Windows faces the layout names onto free look-alikes.
void InstallFontSubstitutes();

// With no font at all every glyph is drawn as a box: says why, in one line on
// stderr, and lets the program go on. Cheap once fontconfig is initialised.
void ReportMissingFonts();
