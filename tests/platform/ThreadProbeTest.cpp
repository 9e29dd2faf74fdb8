#include "ThreadProbe.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

// The address space this process has reserved, in KiB.
long long AddressSpaceKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoll(line.substr(7));
    return -1;
}

#if defined(__SANITIZE_THREAD__)
constexpr bool UnderThreadSanitizer = true;
#else
constexpr bool UnderThreadSanitizer = false;
#endif

// In a binary of its own: no thread ran before the check, as in the program.
TEST(ThreadCheck, leavesNoAddressSpaceBehind) {
    if (UnderThreadSanitizer)
        GTEST_SKIP() << "ThreadSanitizer keeps memory of its own for every thread that ran";
    const long long before = AddressSpaceKiB();
    ExitUnlessThreadsCanStart();
    EXPECT_LT(AddressSpaceKiB() - before, 1024) << "KiB left of five stacks checked";
}

} // namespace
