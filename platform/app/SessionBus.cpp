#include "SessionBus.h"

#include "EndSignals.h"
#include "SayOnTerminal.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A D-Bus address value with its %XX escapes undone; nothing when one is broken.
std::optional<std::string> Unescaped(const std::string& value) {
    std::string plain;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            plain += value[i];
            continue;
        }
        if (i + 2 >= value.size())
            return std::nullopt;
        char* end = nullptr;
        const std::string hex = value.substr(i + 1, 2);
        const long byte = std::strtol(hex.c_str(), &end, 16);
        if (end != hex.c_str() + 2)
            return std::nullopt;
        plain += static_cast<char>(byte);
        i += 2;
    }
    return plain;
}

// The socket address of one "unix:path=..." or "unix:abstract=..." entry.
std::optional<sockaddr_un> UnixSocket(const std::string& entry, socklen_t& length) {
    const std::string prefix = "unix:";
    if (entry.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    std::optional<std::string> path;
    bool abstract = false;
    std::size_t at = prefix.size();
    while (at <= entry.size()) {
        std::size_t comma = entry.find(',', at);
        if (comma == std::string::npos)
            comma = entry.size();
        const std::string pair = entry.substr(at, comma - at);
        at = comma + 1;
        const std::size_t equals = pair.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = pair.substr(0, equals);
        if (key == "path" || key == "abstract") {
            path = Unescaped(pair.substr(equals + 1));
            abstract = key == "abstract";
        }
    }
    sockaddr_un socket{};
    if (!path || path->empty() || path->size() + (abstract ? 1 : 0) >= sizeof socket.sun_path)
        return std::nullopt;
    socket.sun_family = AF_UNIX;
    std::memcpy(socket.sun_path + (abstract ? 1 : 0), path->data(), path->size());
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path->size() +
                                    (abstract ? 1 : 0) + (abstract ? 0 : 1));
    return socket;
}

// The org.freedesktop.DBus.Hello call, the first message of every client.
std::vector<char> HelloMessage() {
    std::vector<char> bytes{'l', 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    const auto align = [&bytes](std::size_t to) {
        while (bytes.size() % to != 0)
            bytes.push_back(0);
    };
    const auto field = [&](char code, char type, const char* text) {
        align(8);
        bytes.insert(bytes.end(), {code, 1, type, 0});
        const auto length = static_cast<std::uint32_t>(std::strlen(text));
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>((length >> shift) & 0xff));
        bytes.insert(bytes.end(), text, text + length + 1);
    };
    field(1, 'o', "/org/freedesktop/DBus");
    field(6, 's', "org.freedesktop.DBus");
    field(2, 's', "org.freedesktop.DBus");
    field(3, 's', "Hello");
    const auto fields = static_cast<std::uint32_t>(bytes.size() - 16);
    for (int shift = 0; shift < 32; shift += 8)
        bytes[12 + static_cast<std::size_t>(shift / 8)] =
            static_cast<char>((fields >> shift) & 0xff);
    align(8);
    return bytes;
}

class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Waits for events on fd until the deadline; false when it passes first, or an end signal comes.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        if (EndSignalled())
            return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd one{fd, events, 0};
        const int ready = ::poll(&one, 1, static_cast<int>(left.count()) + 1);
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

// What a step of the conversation came to.
enum class Step { Done, Closed, TimedOut };

Step SendAll(int fd, const char* data, std::size_t size, Clock::time_point deadline) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent > 0) {
            data += sent;
            size -= static_cast<std::size_t>(sent);
        } else if (sent < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!WaitFor(fd, POLLOUT, deadline))
                return Step::TimedOut;
        } else {
            // The bus closed the connection: libdbus gives up on it at once too.
            return Step::Closed;
        }
    }
    return Step::Done;
}

// Reads until received holds at least wanted bytes, or until ends with "\r\n" when wanted is 0.
Step Receive(int fd, std::string& received, std::size_t wanted, Clock::time_point deadline) {
    const auto done = [&] {
        return wanted > 0
                   ? received.size() >= wanted
                   : received.size() >= 2 && received.compare(received.size() - 2, 2, "\r\n") == 0;
    };
    while (!done()) {
        // A line at a time: what follows the line belongs to the next step.
        char byte[64];
        const std::size_t room = wanted > 0 ? sizeof byte : 1;
        const ssize_t got = ::recv(fd, byte, room, 0);
        if (got > 0) {
            received.append(byte, static_cast<std::size_t>(got));
        } else if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!WaitFor(fd, POLLIN, deadline))
                return Step::TimedOut;
        } else {
            // Closed, or broken.
            return Step::Closed;
        }
        if (wanted == 0 && received.size() > 4096)
            return Step::Closed;
    }
    return Step::Done;
}

BusAnswer ProbeOne(const sockaddr_un& address, socklen_t length, Clock::time_point deadline) {
    const Socket bus(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (bus.fd() < 0)
        return BusAnswer::Unreachable;
    if (::connect(bus.fd(), reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        // A full backlog: the bus is there but does not take the connection.
        if (errno != EAGAIN && errno != EINPROGRESS)
            return BusAnswer::Unreachable;
        if (!WaitFor(bus.fd(), POLLOUT, deadline))
            return BusAnswer::Silent;
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(bus.fd(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return BusAnswer::Unreachable;
    }
    // As libdbus authenticates: EXTERNAL with the user's id, in hex of its decimal digits.
    std::string auth(1, '\0');
    auth += "AUTH EXTERNAL ";
    for (const char digit : std::to_string(::geteuid())) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(digit));
        auth += hex;
    }
    auth += "\r\n";
    const auto answer = [](Step step) {
        return step == Step::TimedOut ? BusAnswer::Silent : BusAnswer::Unreachable;
    };
    std::string line;
    if (const Step sent = SendAll(bus.fd(), auth.data(), auth.size(), deadline); sent != Step::Done)
        return answer(sent);
    if (const Step read = Receive(bus.fd(), line, 0, deadline); read != Step::Done)
        return answer(read);
    // Refused: libdbus gives up on this bus as quickly.
    if (line.compare(0, 3, "OK ") != 0)
        return BusAnswer::Unreachable;
    std::vector<char> hello{'B', 'E', 'G', 'I', 'N', '\r', '\n'};
    const std::vector<char> call = HelloMessage();
    hello.insert(hello.end(), call.begin(), call.end());
    if (const Step sent = SendAll(bus.fd(), hello.data(), hello.size(), deadline);
        sent != Step::Done)
        return answer(sent);
    std::string reply;
    // A message's fixed header is 16 bytes; the first one back answers Hello.
    if (const Step read = Receive(bus.fd(), reply, 16, deadline); read != Step::Done)
        return answer(read);
    return BusAnswer::Answers;
}

// The address libdbus takes for the session bus where the variable is unset: the
// user's bus socket in the runtime directory, when there is one.
std::string DefaultSessionAddress() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return {};
    const std::string path = std::string(runtime) + "/bus";
    struct stat socket {};
    if (::stat(path.c_str(), &socket) != 0 || !S_ISSOCK(socket.st_mode) ||
        socket.st_uid != ::getuid())
        return {};
    return "unix:path=" + path;
}

} // namespace

BusAnswer ProbeBus(const std::string& addresses, std::chrono::milliseconds deadline) {
    const Clock::time_point until = Clock::now() + deadline;
    std::size_t at = 0;
    while (at < addresses.size()) {
        std::size_t end = addresses.find(';', at);
        if (end == std::string::npos)
            end = addresses.size();
        const std::string entry = addresses.substr(at, end - at);
        at = end + 1;
        if (entry.empty())
            continue;
        socklen_t length = 0;
        const std::optional<sockaddr_un> socket = UnixSocket(entry, length);
        if (!socket)
            return BusAnswer::NotProbed;
        const BusAnswer answer = ProbeOne(*socket, length, until);
        // libdbus goes on to the next entry only where one cannot be reached.
        if (answer != BusAnswer::Unreachable)
            return answer;
    }
    return BusAnswer::Unreachable;
}

void LeaveASilentSessionBus() {
    const char* set = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string address = set && *set ? std::string(set) : DefaultSessionAddress();
    if (address.empty())
        return;
    const BusAnswer answer = ProbeBus(address, SessionBusDeadline);
    // Cut short by an end signal: the program ends without a word about the bus.
    if (EndSignalled())
        return;
    if (answer == BusAnswer::Silent) {
        SayOnTerminal("the session bus does not answer; running without it");
        ::setenv("DBUS_SESSION_BUS_ADDRESS", NoSessionBus, 1);
    }
}
