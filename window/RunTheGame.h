#pragma once

#include <functional>

class TForm1;

// The program from start to end, in its one order: the thread check, the
// process's environment, the session bus and the theme, the start-up workers,
// the application object, the fonts, the main window and the event loop.
// beforeRun, where given, sees the window once it is built, just before the
// event loop starts. Returns the program's exit code.
int RunTheGame(int argc, char** argv, const std::function<void(TForm1&)>& beforeRun = {});
