#pragma once

class QAccessibleInterface;
class QLabel;
class QLineEdit;

// The accessible faces of an edit box and of a label, with a text of their own that answers
// every call at every offset (see FindTextSpan) without Qt's own boundary search, which can
// loop for good. An edit box reads as its whole text, a TEdit's bytes; a label reads as its
// accessible name when it has one, else as the text it shows.
QAccessibleInterface* NewEditAccessible(QLineEdit* edit);
QAccessibleInterface* NewLabelAccessible(QLabel* label);
