#include "Program.h"

#include "AnsiText.h"
#include "Application.h"
#include "ErrorBox.h"
#include "Fonts.h"
#include "InOutError.h"

void InitializeProgram() {
    InstallFontSubstitutes();
    Application->OnException = [](const std::string& message) {
        ShowErrorBox(Application->Title, AnsiToText(ErrorBoxText(message)));
    };
}
