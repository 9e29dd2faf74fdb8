/*
 * Exposes the included XPM data as one externally linked pointer.
 */
#include "MainIcon.h"

#include "../assets/raadhetwoord.xpm"

const char* const* const MainIcon = raadhetwoord;
