#include "Application.h"
#include "DesktopTheme.h"
#include "Fonts.h"
#include "FormLayout.h"
#include "MainIcon.h"
#include "StartUpWork.h"
#include "TForm1.h"
#include "ThreadProbe.h"

int main(int argc, char** argv) {
    ExitUnlessThreadsCanStart();
    // Before any other thread, as it may set the theme's variable for Qt.
    std::optional<DesktopPlaces> desktop = ChooseDesktopTheme();
    // First of all, so that the workers run while the application object is built.
    StartUpWork work(QString::fromLatin1(BackgroundPicture), std::move(desktop));
    TApplication application(argc, argv, MainIcon);
    // Lets the desktop match the window with the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(RAAD_APP_ID));
    work.WaitForFonts();
    work.ApplyDesktopLook();
    ReportMissingFonts();
    TForm1 form;
    return Application->Run(&form);
}
