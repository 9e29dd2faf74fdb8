#pragma once

// What the program says while Qt's platform starts. Qt's advice on a display it cannot open
// or a plugin it cannot find gives way to one line of ours; its other messages, and
// libwayland's own, are held back until it has started and then go where they would have gone.

// Without a display (and without a platform chosen by the user), says so in one line on stderr
// and exits with code 1.
void ExitUnlessADisplayIsNamed();

// Before the application object: from now on Qt's and libwayland's messages are held, and a
// fatal one ends the program in one line that names the display, or the plugin and its package.
void HoldStartMessages();

// Once the application object is made: the held messages go out, or the one line that says
// which platform plugin was missing and which one runs. A later fatal message of Qt's (the
// display's connection lost, say) ends the program in one line and with code 1.
void ReleaseStartMessages();
