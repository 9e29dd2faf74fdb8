// The game's own start-up, as window/main.cpp runs it, ending after the first paint.
#include "Application.h"
#include "FirstPaint.h"
#include "MainIcon.h"
#include "TForm1.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv, MainIcon);
    TForm1 form;
    FirstPaint probe(&form);
    return Application->Run(&form);
}
