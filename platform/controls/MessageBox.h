#pragma once

#include <QString>
#include <exception>
#include <string>
#include <utility>

// How the program shows a message: the information box and the error box. Both
// are modal, centred on the screen with their frame, their text wrapped at half
// the screen's width, and their one button centred under the text, showing its
// caption only. Once a box is dismissed, the window that was active before gets
// the activation back, and with it the control it had focused.

enum class InformationButton {
    Ok,  // "OK": Enter, Escape, a click and the close box dismiss the box
    Yes, // "&Yes": Enter, Y, Alt+Y, a click and the close box; Escape does nothing
};

// The modal box titled "Information"; returns once the player has dismissed it. A screen
// reader reads spoken instead of the text when it is given.
void ShowInformationBox(const QString& text, InformationButton button,
                        const QString& spoken = QString());

// The error box's text for an error message: one "." appended when the message
// is not empty and its last byte comes after "." in byte order.
std::string ErrorBoxText(const std::string& message);

// The modal error box: the critical icon, the text as given and one OK button. Its accessible
// description, where there is one, says to a screen reader what is wrong.
void ShowErrorBox(const QString& title, const QString& text,
                  const QString& description = QString());

// Mixed into an error whose box has a description (see ShowErrorBox).
class ErrorBoxDescription { // clazy:exclude=copyable-polymorphic
public:
    explicit ErrorBoxDescription(QString description) : Description(std::move(description)) {}
    virtual ~ErrorBoxDescription() = default;

    QString Description;
};

// The error's box description; empty where it carries none.
QString ErrorBoxDescriptionOf(const std::exception& error);
