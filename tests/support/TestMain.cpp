#include "Application.h"
#include "ThreadProbe.h"

#include <cstdlib>
#include <gtest/gtest.h>

// Test discovery runs this binary without the tests' environment, so the
// headless platform is chosen here when nothing else is set. Its screen is
// 1280 x 1024, one that holds the window where the layout puts it.
int main(int argc, char** argv) {
    // As the program does, so that a child of the tests under limits behaves as it would.
    ExitUnlessThreadsCanStart();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" RAAD_FIXTURES "/screen-1280x1024.json");
    testing::InitGoogleTest(&argc, argv);
    TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
