#pragma once

// The program icon, 32 x 32 in the standard 16 colours with a transparency mask.
extern const char* const* const MainIcon;
