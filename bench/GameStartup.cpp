// The game's own start-up, as window/main.cpp runs it, ending after the first paint.
#include "Application.h"
#include "FirstPaint.h"
#include "Fonts.h"
#include "FormLayout.h"
#include "MainIcon.h"
#include "StartUpWork.h"
#include "TForm1.h"

int main(int argc, char** argv) {
    StartUpWork work(QString::fromLatin1(BackgroundPicture));
    TApplication application(argc, argv, MainIcon);
    work.WaitForFonts();
    KeepOnlyTheFacesInUse();
    TForm1 form;
    FirstPaint probe(&form);
    return Application->Run(&form);
}
