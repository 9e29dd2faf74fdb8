#pragma once

// Qt's bridge to the accessibility bus comes on only once that bus has answered, and what happens
// before then is told to nobody. On a loaded desktop the window can open, take the focus and make
// its first announcement in that time, and a screen reader would then say nothing of the game
// until the player moved. When the bridge comes on, what it missed is told once: the window that
// was active, the control that had the focus (while they still are), and an announcement made
// while nobody listened. Installing it again does nothing.
void InstallRetelling();
