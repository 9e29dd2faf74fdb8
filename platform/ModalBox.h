#pragma once

class QMessageBox;

// Shows the box modally; once it is dismissed the window that was active
// before gets the activation back, and with it the control it had focused.
void RunModal(QMessageBox& box);
