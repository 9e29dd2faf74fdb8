#pragma once

#include <QString>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// A dbus-daemon of the test's own, stopped with it; its address is empty where none can run.
// Started with a plain fork: QProcess's start of a child shares this process's memory until
// the exec, and ThreadSanitizer then takes this process for the forked child.
class PrivateBus {
public:
    PrivateBus() {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address=1",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        output_ = out[0];
        std::string line;
        for (char byte = 0; pid_ > 0 && byte != '\n';) {
            pollfd ready{output_, POLLIN, 0};
            if (::poll(&ready, 1, 10000) <= 0 || ::read(output_, &byte, 1) != 1)
                return;
            line += byte;
        }
        address_ = QString::fromStdString(line).trimmed();
    }
    ~PrivateBus() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0)
            ::close(output_);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const QString& address() const { return address_; }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    QString address_;
};
