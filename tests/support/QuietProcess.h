#pragma once

#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

struct ProcessStat {
    char state;
    long long cpuTicks; // user and system time
};

// What /proc says of the process now; nothing once it has gone.
inline std::optional<ProcessStat> ReadProcessStat(long long pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line) || line.rfind(')') == std::string::npos)
        return std::nullopt;
    // After the name: state, then ten fields, then user and system ticks.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    ProcessStat stat{};
    fields >> stat.state;
    std::string skipped;
    for (int field = 4; field <= 13; ++field)
        fields >> skipped;
    long long user = 0, system = 0;
    fields >> user >> system;
    stat.cpuTicks = user + system;
    return stat;
}

// Whether the process has a handler of its own for SIGTERM.
inline bool CatchesTerm(long long pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
}

// Waits until the program sleeps in its event loop with nothing to do: it
// catches SIGTERM, sleeps, and has used no processor time for a while.
// False if it ended or the deadline passed.
inline bool WaitUntilQuiet(long long pid,
                           std::chrono::seconds deadline = std::chrono::seconds(30)) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + deadline;
    auto quietSince = Clock::now();
    long long lastTicks = -1;
    while (Clock::now() < end) {
        const std::optional<ProcessStat> stat = ReadProcessStat(pid);
        if (!stat || stat->state == 'Z')
            return false;
        const bool quiet = stat->state == 'S' && stat->cpuTicks == lastTicks && CatchesTerm(pid);
        if (!quiet)
            quietSince = Clock::now();
        else if (Clock::now() - quietSince >= std::chrono::milliseconds(400))
            return true;
        lastTicks = stat->cpuTicks;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}
