#pragma once

#include <QString>
#include <string>

// The error box's text for an error message: one "." appended when the message
// is not empty and its last byte comes after "." in byte order.
std::string ErrorBoxText(const std::string& message);

// The modal error box: the critical icon, the text as given and one OK button.
void ShowErrorBox(const QString& title, const QString& text);
