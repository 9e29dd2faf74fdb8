#pragma once

#include <QRect>

class QAccessibleInterface;
class QAccessibleTextInterface;
class QLabel;
class QLineEdit;

// The accessible faces of an edit box and of a label, with a text of their own that answers
// every call at every offset (see FindTextSpan) without Qt's own boundary search, which can
// loop for good. An edit box reads as its whole text, a TEdit's bytes; a label reads as its
// accessible name when it has one, else as the text it shows.
QAccessibleInterface* NewEditAccessible(QLineEdit* edit);
QAccessibleInterface* NewLabelAccessible(QLabel* label);

// The extents of the characters from start up to end (-1: the text's end), clamped to the text
// before any character is looked at; of this program's texts without Qt's boundary search.
QRect RangeExtents(QAccessibleTextInterface& text, int start, int end);
