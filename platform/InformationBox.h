#pragma once

#include <QString>

enum class InformationButton {
    Ok,  // "OK": Enter, Escape, a click and the close box dismiss the box
    Yes, // "&Yes": Enter, Y, Alt+Y, a click and the close box; Escape does nothing
};

// The modal box titled "Information"; returns once the player has dismissed it.
void ShowInformationBox(const QString& text, InformationButton button);
