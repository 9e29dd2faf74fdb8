#pragma once

// Maps the Windows faces the layout names onto free look-alikes.
void InstallFontSubstitutes();
