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

// In a binary of its own: no thread ran before the check, as in the program.
TEST(ThreadCheck, leavesNoAddressSpaceBehind) {
    const long long before = AddressSpaceKiB();
    ExitUnlessThreadsCanStart();
    EXPECT_LT(AddressSpaceKiB() - before, 1024) << "KiB left of five stacks checked";
}

} // namespace
