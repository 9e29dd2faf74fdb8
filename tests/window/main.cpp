#include "Application.h"

#include <cstdlib>
#include <gtest/gtest.h>

// Test discovery runs this binary without the tests' environment, so the
// headless platform is chosen here when nothing else is set.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
