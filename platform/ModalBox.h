#pragma once

class QMessageBox;

// Shows the box modally; once it is dismissed the window that was active
// before gets the activation back, and with it the control it had focused.
// The box stands centred on the screen, its buttons centred under the text and
// showing their captions only, whatever the style would add.
void RunModal(QMessageBox& box);
