#include "Application.h"
#include "MainIcon.h"
#include "TForm1.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv, MainIcon);
    // Lets the desktop match the window with the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(RAAD_APP_ID));
    TForm1 form;
    return Application->Run(&form);
}
