#include "Application.h"
#include "MainIcon.h"
#include "Program.h"
#include "TForm1.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv, MainIcon);
    InitializeProgram();
    TForm1 form;
    return Application->Run(&form);
}
