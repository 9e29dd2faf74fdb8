#pragma once

#include <QString>

// The modal error box: the critical icon, the text as given and one OK button.
void ShowErrorBox(const QString& title, const QString& text);
