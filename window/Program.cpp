#include "Program.h"

#include "AnsiText.h"
#include "Application.h"
#include "ErrorBox.h"
#include "Fonts.h"
#include "InOutError.h"

#include <QGuiApplication>

void InitializeProgram() {
    // Lets the desktop match the window with the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("nl.raadhetwoord.RaadHetWoord"));
    InstallFontSubstitutes();
    Application->OnException = [](const std::string& message) {
        ShowErrorBox(Application->Title, AnsiToText(ErrorBoxText(message)));
    };
}
