#pragma once

#include <chrono>
#include <cstddef>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

// A listening socket that nobody reads: the kernel accepts every connection into
// its backlog, and no byte ever comes back. With closing, each is closed at once instead.
class SilentSocket {
public:
    explicit SilentSocket(const std::string& path, bool abstract = false, bool closing = false)
        : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
        listening_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                     ::listen(fd_, 16) == 0;
        if (closing && listening_)
            closer_ = std::thread([fd = fd_] {
                for (int client; (client = ::accept(fd, nullptr, nullptr)) >= 0;)
                    ::close(client);
            });
    }
    ~SilentSocket() {
        ::shutdown(fd_, SHUT_RDWR);
        if (closer_.joinable())
            closer_.join();
        ::close(fd_);
    }
    SilentSocket(const SilentSocket&) = delete;
    SilentSocket& operator=(const SilentSocket&) = delete;
    bool listening() const { return listening_; }
    // Whether a client has connected (and waits in the backlog) within timeout.
    bool Connected(std::chrono::milliseconds timeout) const {
        pollfd one{fd_, POLLIN, 0};
        return ::poll(&one, 1, static_cast<int>(timeout.count())) > 0;
    }

private:
    int fd_;
    bool listening_ = false;
    std::thread closer_;
};
