#pragma once

#include <chrono>
#include <string>

// Qt connects to the session bus on the GUI thread (its accessibility bridge, at
// the first widget) and libdbus waits for the bus's answer without a limit. A bus
// that accepts the connection and never answers would hold the start for good.

enum class BusAnswer {
    Answers,     // authenticated and answered Hello
    Silent,      // accepted the connection, then did not answer in time
    Unreachable, // no bus there: libdbus fails at once too
    NotProbed,   // an address of a kind not probed here (tcp, autolaunch, ...)
};

// Connects to the first bus of a D-Bus address list that can be reached (unix
// path= and abstract= entries) and says whether it answers within deadline, as
// libdbus would connect to it.
BusAnswer ProbeBus(const std::string& addresses, std::chrono::milliseconds deadline);

// How long a session bus may take to answer before it counts as silent.
inline constexpr std::chrono::milliseconds SessionBusDeadline{300};

// Before any other thread: where the session bus that libdbus would take is
// silent, points DBUS_SESSION_BUS_ADDRESS at no bus, so that every connection to
// it fails at once. On a bus that answers, nothing changes. An end signal (see
// CatchEndSignals) cuts the probe short, and nothing is said.
void LeaveASilentSessionBus();

// The address that stands for no bus.
inline constexpr char NoSessionBus[] = "disabled:";
