#include "SessionBus.h"
#include "PrivateBus.h"
#include "SilentSocket.h"
#include "TempFolder.h"

#include <QDBusConnection>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

const char* Named(BusAnswer answer) {
    switch (answer) {
    case BusAnswer::Answers:
        return "answers";
    case BusAnswer::Silent:
        return "silent";
    case BusAnswer::Unreachable:
        return "unreachable";
    case BusAnswer::NotProbed:
        return "not probed";
    }
    return "?";
}

TEST(SessionBus, aBusIsSilentWhereItAcceptsTheConnectionAndNeverAnswers) {
    const PrivateBus bus;
    if (bus.address().isEmpty())
        GTEST_SKIP() << "no dbus-daemon to run a private session bus (package dbus-daemon)";
    const TempFolder folder;
    const std::string silentPath = (folder.path() / "silent").string();
    const std::string closingPath = (folder.path() / "closing").string();
    const std::string abstractName = "raad-silent-" + std::to_string(::getpid());
    const SilentSocket silent(silentPath), closing(closingPath, false, true),
        abstract(abstractName, true);
    ASSERT_TRUE(silent.listening() && closing.listening() && abstract.listening());
    const std::string nobody = "unix:path=" + (folder.path() / "nobody").string();
    struct Row {
        const char* name;
        std::string address;
        BusAnswer answer;
    };
    const Row rows[] = {
        {"a dbus-daemon", bus.address().toStdString(), BusAnswer::Answers},
        {"a socket that accepts and never answers", "unix:path=" + silentPath, BusAnswer::Silent},
        {"an abstract socket that accepts and never answers", "unix:abstract=" + abstractName,
         BusAnswer::Silent},
        {"a socket that closes each connection", "unix:path=" + closingPath,
         BusAnswer::Unreachable},
        {"no socket at the path", nobody, BusAnswer::Unreachable},
        {"no socket, then a dbus-daemon, as libdbus tries them",
         nobody + ";" + bus.address().toStdString(), BusAnswer::Answers},
        {"no socket, then a silent one", nobody + ";unix:path=" + silentPath, BusAnswer::Silent},
        {"an escaped path", "unix:path=" + silentPath.substr(0, silentPath.size() - 6) + "%73ilent",
         BusAnswer::Silent},
        {"a bus over TCP, which libdbus takes as it is", "tcp:host=localhost,port=1",
         BusAnswer::NotProbed},
        {"the address that stands for no bus", NoSessionBus, BusAnswer::NotProbed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto started = std::chrono::steady_clock::now();
        const BusAnswer answer = ProbeBus(row.address, SessionBusDeadline);
        EXPECT_STREQ(Named(answer), Named(row.answer));
        // A hang check, not a speed goal: the deadline with room for a loaded machine.
        EXPECT_LT(std::chrono::steady_clock::now() - started, SessionBusDeadline + 5s);
    }
}

// Sets DBUS_SESSION_BUS_ADDRESS for one case and gives it back its value afterwards.
class BusVariable {
public:
    explicit BusVariable(const std::string& address) {
        if (const char* set = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
            saved_ = set;
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    }
    ~BusVariable() {
        if (saved_)
            ::setenv("DBUS_SESSION_BUS_ADDRESS", saved_->c_str(), 1);
        else
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    BusVariable(const BusVariable&) = delete;
    BusVariable& operator=(const BusVariable&) = delete;

private:
    std::optional<std::string> saved_;
};

TEST(SessionBus, aSilentSessionBusIsLeftForNoBusThatQtGivesUpOnAtOnce) {
    const PrivateBus bus;
    if (bus.address().isEmpty())
        GTEST_SKIP() << "no dbus-daemon to run a private session bus (package dbus-daemon)";
    const TempFolder folder;
    const std::string silentPath = (folder.path() / "silent").string();
    const SilentSocket silent(silentPath);
    ASSERT_TRUE(silent.listening());
    {
        SCOPED_TRACE("a bus that answers stays");
        const BusVariable variable(bus.address().toStdString());
        LeaveASilentSessionBus();
        EXPECT_EQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), bus.address().toStdString());
    }
    {
        SCOPED_TRACE("a silent bus is left");
        const BusVariable variable("unix:path=" + silentPath);
        LeaveASilentSessionBus();
        EXPECT_STREQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), NoSessionBus);
    }
    // What the bridge and the settings then meet: a connection that fails without a wait.
    const auto started = std::chrono::steady_clock::now();
    const QDBusConnection none =
        QDBusConnection::connectToBus(QString::fromLatin1(NoSessionBus), QStringLiteral("no bus"));
    EXPECT_FALSE(none.isConnected());
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    QDBusConnection::disconnectFromBus(QStringLiteral("no bus"));
}

} // namespace
