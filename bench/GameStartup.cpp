// The game's own start-up, the one window/main.cpp runs, ending after the first paint.
#include "FirstPaint.h"
#include "RunTheGame.h"
#include "TForm1.h"

int main(int argc, char** argv) {
    return RunTheGame(argc, argv, [](TForm1& form) { (new FirstPaint(&form))->setParent(&form); });
}
