#pragma once

#include <QString>

// Shows every TForm to assistive technology as a frame named by its title,
// whose children are the client area that holds the controls, the scroll bars
// while the form shows them, and its announcers (role Notification): the
// scroll area and its viewport add no level of their own. Installing it again
// does nothing. Edit boxes and text labels, also those of message boxes, get a
// text of their own (see AccessibleText.h), and their text calls over the bus are bounded by
// their text (see BoundTextCalls). Installed before the first form is built: Qt 6.8 and later
// keep the interface they make for a scroll bar as the scroll area hides it, while it is built.
void InstallFormAccessibility();

// The names of the form's scroll bars, by their direction, which AT-SPI carries no state for
// from Qt 6.4.
struct ScrollBarNames {
    QString vertical;
    QString horizontal;
};

// The names the form's scroll bars go by from now on; without them they have none.
void NameScrollBars(const ScrollBarNames& names);
