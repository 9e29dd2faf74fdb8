#pragma once

class QLineEdit;
class QMenu;

// The edit box's standard context menu, as QLineEdit::createStandardContextMenu makes it, but
// without asking another program whether the clipboard holds text, which Qt does on the GUI
// thread, for up to 15 s when the owner never answers. Paste is then enabled whenever the box
// can be written to. Its actions are named as in Qt 6.5 ("edit-paste", ...), on Qt 6.4 too.
QMenu* StandardEditMenu(QLineEdit& edit);
