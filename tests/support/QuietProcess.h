#pragma once

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <thread>

// Waits until the process sleeps and has used no processor time for a while,
// as in an event loop with nothing to do. False if it ended or the deadline passed.
inline bool WaitUntilQuiet(pid_t pid, std::chrono::seconds deadline = std::chrono::seconds(30)) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + deadline;
    auto quietSince = Clock::now();
    long long lastTicks = -1;
    while (Clock::now() < end) {
        std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(file, line) || line.rfind(')') == std::string::npos)
            return false;
        // After the name: state, then ten fields, then user and system ticks.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        char state = '?';
        fields >> state;
        std::string skipped;
        for (int field = 4; field <= 13; ++field)
            fields >> skipped;
        long long user = 0, system = 0;
        fields >> user >> system;
        if (state == 'Z')
            return false;
        if (state != 'S' || user + system != lastTicks)
            quietSince = Clock::now();
        else if (Clock::now() - quietSince >= std::chrono::milliseconds(400))
            return true;
        lastTicks = user + system;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}
