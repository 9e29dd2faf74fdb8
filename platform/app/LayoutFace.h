#pragma once

// The Windows faces a form may name, each with the free look-alike the
// application substitutes for it.
struct WindowsFace {
    const char* windows;
    const char* lookAlike;
};
inline constexpr WindowsFace ComicSans{"Comic Sans MS", "Comic Neue"};
inline constexpr WindowsFace MsSansSerif{"MS Sans Serif", "DejaVu Sans"};
inline constexpr WindowsFace WindowsFaces[] = {ComicSans, MsSansSerif};

// The face of every control font of the main window's layout; start-up keeps
// the faces it resolves to.
inline constexpr const char* LayoutFace = ComicSans.windows;
