#pragma once

class QMessageBox;

// The width at which a box wraps its text on a screen that wide.
int WrapWidth(int screenWidth);

// Gives the box the size of its text, wrapped at WrapWidth of its screen where
// the text is wider, and keeps it at that size.
void FitBoxToText(QMessageBox& box);
