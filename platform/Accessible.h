#pragma once

// Shows every TForm to assistive technology as a frame named by its title,
// whose one child is the client area that holds the controls: the scroll area
// and its viewport add no level of their own. Installing it again does nothing.
void InstallFormAccessibility();
