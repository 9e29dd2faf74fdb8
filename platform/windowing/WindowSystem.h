#pragma once

// Which window system the application's windows are on.

// Under a Wayland compositor: it places windows and gives out the keyboard itself.
bool OnWayland();

// Under X11, where another client may resize or unmap the program's windows.
bool OnX11();
