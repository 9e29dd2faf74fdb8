#include "WindowFixture.h"

#include "Application.h"
#include "Edit.h"
#include "ExampleWordList.h"
#include "OneWordList.h"
#include "QuietProcess.h"
#include "SilentSocket.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QMessageBox>
#include <QMimeData>
#include <QPluginLoader>
#include <QProcess>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <optional>
#include <pwd.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr char TestScreen[] = "offscreen:configfile=" RAAD_FIXTURES "/screen-1280x1024.json";

QProcessEnvironment Headless(const char* platform = TestScreen) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", platform);
    return environment;
}

// A child starts as from a desktop session: the end signals caught by default,
// none blocked, whatever the test runner was started with.
void DefaultSignals() {
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        std::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

void DefaultSignalsButIgnoreHangup() {
    DefaultSignals();
    std::signal(SIGHUP, SIG_IGN);
}

std::set<std::string> Names(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

void StartProgram(QProcess& program, const TempFolder& folder, const QStringList& arguments = {}) {
    program.setWorkingDirectory(QString::fromStdString(folder.path().string()));
    program.setProcessEnvironment(Headless());
    program.start(RAAD_PROGRAM, arguments);
}

TEST(ProgramEnd, eachEndSignalEndsTheProgramAsClosingDoes) {
    struct Row {
        const char* name;
        int signal;
        bool withWordList;
    };
    const Row rows[] = {
        {"SIGTERM while idle", SIGTERM, true},
        {"SIGHUP while idle", SIGHUP, true},
        {"SIGINT while idle", SIGINT, true},
        {"SIGTERM while the error box is open", SIGTERM, false},
        {"SIGHUP while the error box is open", SIGHUP, false},
        {"SIGINT while the error box is open", SIGINT, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        if (row.withWordList)
            CopyExampleWordList(folder.path());
        const auto before = Names(folder.path());
        QProcess program;
        program.setChildProcessModifier(DefaultSignals);
        StartProgram(program, folder);
        ASSERT_TRUE(WaitUntilQuiet(program.processId()))
            << program.readAllStandardError().toStdString();
        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), row.signal), 0);
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_EQ(Names(folder.path()), before) << "nothing written, no core file";
    }
}

TEST(ProgramEnd, aHangupIgnoredByTheStarterStaysIgnored) {
    TempFolder folder;
    CopyExampleWordList(folder.path());
    QProcess program;
    program.setChildProcessModifier(DefaultSignalsButIgnoreHangup);
    StartProgram(program, folder);
    ASSERT_TRUE(WaitUntilQuiet(program.processId()));
    ::kill(static_cast<pid_t>(program.processId()), SIGHUP);
    EXPECT_FALSE(program.waitForFinished(500)) << "as under nohup";
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// A console without a desktop session (ssh, su -l, a builder): no runtime folder, perhaps no
// locale. The program plays and prints nothing; the runtime folder is the one Qt falls back to.
TEST(ProgramInAConsole, printsNothingWithoutARuntimeFolderOrAUtf8Locale) {
    struct Row {
        const char* name;
        bool runtimeFolder;
        bool locale;
    };
    const Row rows[] = {
        {"no runtime folder", false, true},
        {"no locale", true, false},
        {"neither", false, false},
    };
    const passwd* user = getpwuid(geteuid());
    ASSERT_NE(user, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder, temp;
        CopyExampleWordList(folder.path());
        QProcessEnvironment environment = Headless();
        environment.insert("TMPDIR", QString::fromStdString(temp.path().string()));
        environment.insert("LANG", "C.UTF-8");
        const std::filesystem::path session = temp.path() / "session";
        std::filesystem::create_directory(session);
        std::filesystem::permissions(session, std::filesystem::perms::owner_all);
        if (row.runtimeFolder)
            environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(session.string()));
        else
            environment.remove("XDG_RUNTIME_DIR");
        if (!row.locale)
            for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_MESSAGES"})
                environment.remove(name);
        QProcess program;
        program.setChildProcessModifier(DefaultSignals);
        program.setWorkingDirectory(QString::fromStdString(folder.path().string()));
        program.setProcessEnvironment(environment);
        program.start(RAAD_PROGRAM, {});
        ASSERT_TRUE(WaitUntilQuiet(program.processId()))
            << program.readAllStandardError().toStdString();
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_EQ(program.readAllStandardError().toStdString(), "");
        EXPECT_EQ(program.readAllStandardOutput().toStdString(), "");
        if (!row.runtimeFolder) {
            // Made only where Qt asks for it; where it is made, it is the user's alone.
            struct stat made {};
            const std::string runtime =
                (temp.path() / ("runtime-" + std::string(user->pw_name))).string();
            if (::stat(runtime.c_str(), &made) == 0) {
                EXPECT_EQ(made.st_mode & 07777, 0700u);
                EXPECT_EQ(made.st_uid, geteuid());
            }
        }
    }
}

// Whether the program's Qt finds a platform plugin of that name: as Qt looks for one, a library
// in a plugin folder's platforms/ whose metadata lists the name among its keys.
bool PlatformPluginInstalled(const QString& name) {
    for (const QString& folder : QCoreApplication::libraryPaths()) {
        const QDir platforms(folder + QStringLiteral("/platforms"));
        for (const QString& file : platforms.entryList(QDir::Files)) {
            const QJsonObject metaData = QPluginLoader(platforms.filePath(file)).metaData();
            if (metaData.value(QStringLiteral("MetaData"))
                    .toObject()
                    .value(QStringLiteral("Keys"))
                    .toArray()
                    .contains(name))
                return true;
        }
    }
    return false;
}

TEST(ProgramWithoutDisplay, saysSoInOneLineAndExitsWithCodeOne) {
    // Without qt6-wayland Qt cannot even try, and the program names the package instead.
    const std::string wayland =
        PlatformPluginInstalled(QStringLiteral("wayland"))
            ? "raadhetwoord: cannot connect to the display (WAYLAND_DISPLAY=raad-nobody-listens)\n"
            : "raadhetwoord: cannot load the Qt platform plugin \"wayland\" (package qt6-wayland) "
              "(WAYLAND_DISPLAY=raad-nobody-listens)\n";
    struct Row {
        const char* name;
        const char* variable;
        const char* value;
        std::string line;
        // libwayland wants it, and says so itself when it is not set.
        bool runtimeDirectory = false;
    };
    const Row rows[] = {
        {"no display named", nullptr, nullptr,
         "raadhetwoord: no display; set DISPLAY or WAYLAND_DISPLAY\n"},
        {"an X display that nobody serves", "DISPLAY", ":4097",
         "raadhetwoord: cannot connect to the display (DISPLAY=:4097)\n"},
        {"a Wayland display that nobody serves", "WAYLAND_DISPLAY", "raad-nobody-listens", wayland},
        {"a Wayland display that nobody serves, with a runtime directory", "WAYLAND_DISPLAY",
         "raad-nobody-listens", wayland, true},
        {"a platform plugin that is not installed", "QT_QPA_PLATFORM", "raad-no-such-plugin",
         "raadhetwoord: cannot load the Qt platform plugin \"raad-no-such-plugin\" "
         "(QT_QPA_PLATFORM=raad-no-such-plugin)\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        CopyExampleWordList(folder.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY",
                                 "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR"})
            environment.remove(name);
        if (row.runtimeDirectory)
            environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(folder.path().string()));
        if (row.variable)
            environment.insert(row.variable, row.value);
        QProcess program;
        program.setWorkingDirectory(QString::fromStdString(folder.path().string()));
        program.setProcessEnvironment(environment);
        program.start(RAAD_PROGRAM, {});
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1);
        EXPECT_EQ(program.readAllStandardError().toStdString(), row.line);
        EXPECT_EQ(program.readAllStandardOutput().toStdString(), "");
        EXPECT_EQ(Names(folder.path()), std::set<std::string>{"Lexiwoord.txt"}) << "no core file";
    }
}

// Helpers that run only as a child of the tests below, which start this binary
// with RAAD_CHILD_HELPERS set; without it they are not even listed.
constexpr char ChildHelpers[] = "ChildHelper";

// Prints what the window came out as.
class ReportsTheWindowAsShown : public WindowFixture {
public:
    void TestBody() override {
        StartWith("kaas");
        const QRect frame = form_->frameGeometry();
        const QRect screen = form_->screen()->availableGeometry();
        const auto direction = [](Qt::LayoutDirection d) {
            return d == Qt::LeftToRight ? "LR" : "RL";
        };
        std::cout << "window:"
                  << " title=" << form_->windowHandle()->title().toStdString()
                  << " style=" << QApplication::style()->name().toStdString()
                  << " sheet=" << qApp->styleSheet().toStdString()
                  << " platform=" << QGuiApplication::platformName().toStdString()
                  << " direction=" << direction(QGuiApplication::layoutDirection()) << '/'
                  << direction(form_->layoutDirection()) << '/'
                  << direction(form_->Scorebox->layoutDirection()) << " frame=" << frame.x() << ','
                  << frame.y() << ',' << frame.width() << ',' << frame.height()
                  << " client=" << form_->width() << ',' << form_->height()
                  << " screen=" << screen.x() << ',' << screen.y() << ',' << screen.width() << ','
                  << screen.height() << std::endl;
    }
};

// Prints whether the window's first frame shows the picture.
void ReportFirstFrame(TForm1& form) {
    const QImage shot = form.grab().toImage();
    const QImage& picture = form.Achtergrond->Picture();
    const bool painted = picture.size() == QSize(960, 720) &&
                         shot.pixelColor(5, 460) == picture.pixelColor(5, 460) &&
                         shot.pixelColor(600, 40) == picture.pixelColor(600, 40);
    std::cout << (painted ? "frame: the picture" : "frame: no picture") << std::endl;
}

// Prints whether the first frame shows the picture, then plays until it is ended.
class PaintsThePictureAndPlaysUntilEnded : public WindowFixture {
public:
    void TestBody() override {
        StartWith("kaas");
        ReportFirstFrame(*form_);
        Application->Run(form_.get());
    }
};

// The threads of Qt's own pool in this process (their name, as the kernel keeps it).
int PooledThreads() {
    int pooled = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        pooled += name == "Thread (pooled)";
    }
    return pooled;
}

// Starts from the word list that RAAD_WORD_LIST names, pastes RAAD_PASTE_BYTES letters
// into the word box and guesses once when asked, says what each message box said and
// whether the picture was painted, then plays until it is ended.
class PlaysWhatItIsGivenUntilEnded : public WindowFixture {
public:
    void TestBody() override {
        if (const char* list = std::getenv("RAAD_WORD_LIST"))
            std::filesystem::create_symlink(list, folder_.path() / "Lexiwoord.txt");
        // Every box is reported and answered, as a player would.
        QTimer boxes;
        QObject::connect(&boxes, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                box && box->windowHandle()) {
                std::cout << "box: " << box->text().toStdString() << std::endl;
                QTest::keyClick(box->windowHandle(), Qt::Key_Return);
            }
        });
        boxes.start(20);
        Start(nullptr);
        ReportFirstFrame(*form_);
        if (const char* paste = std::getenv("RAAD_PASTE_BYTES")) {
            try {
                auto* data = new QMimeData;
                data->setData(QStringLiteral("text/plain"), QByteArray(std::atoll(paste), 'p'));
                QGuiApplication::clipboard()->setMimeData(data);
            } catch (const std::bad_alloc&) {
                std::cout << "clipboard: out of memory" << std::endl;
            }
            Click(form_->TeRadenWoord);
            QElapsedTimer took;
            took.start();
            Key(Qt::Key_V, Qt::ControlModifier);
            std::cout << "word box: " << form_->TeRadenWoord->TextView().size()
                      << " bytes, pasted in " << took.restart() << " ms" << std::endl;
            Click(form_->ButtonP);
            std::cout << "a guess: " << took.elapsed() << " ms" << std::endl;
            QGuiApplication::clipboard()->clear();
        }
        // A repaint of the picture around the buttons, as hovering and pressing them causes.
        form_->Achtergrond->repaint(QRegion(form_->Achtergrond->rect()) -
                                    QRegion(300, 150, 200, 100));
        std::cout << "pooled threads: " << PooledThreads() << std::endl;
        boxes.stop();
        Application->Run(form_.get());
    }
};

template <class Helper> void RegisterChildHelper(const char* name) {
    testing::RegisterTest(ChildHelpers, name, nullptr, nullptr, __FILE__, __LINE__,
                          []() -> WindowFixture* { return new Helper; });
}

[[maybe_unused]] const bool childHelpersRegistered = [] {
    if (!std::getenv("RAAD_CHILD_HELPERS"))
        return false;
    RegisterChildHelper<ReportsTheWindowAsShown>("reportsTheWindowAsShown");
    RegisterChildHelper<PaintsThePictureAndPlaysUntilEnded>("paintsThePictureAndPlaysUntilEnded");
    RegisterChildHelper<PlaysWhatItIsGivenUntilEnded>("playsWhatItIsGivenUntilEnded");
    return true;
}();

// Starts this binary running only the named child helper.
void StartChildHelper(QProcess& child, const char* name, QProcessEnvironment environment,
                      const QStringList& arguments = {}, const QString& file = {}) {
    environment.insert("RAAD_CHILD_HELPERS", "1");
    child.setProcessEnvironment(environment);
    child.start(file.isEmpty() ? QCoreApplication::applicationFilePath() : file,
                QStringList{QStringLiteral("--gtest_filter=%1.%2").arg(ChildHelpers, name)} +
                    arguments);
}

std::string ReportedWindow(const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess child;
    StartChildHelper(child, "reportsTheWindowAsShown", environment, arguments);
    if (!child.waitForFinished(30000))
        child.kill();
    child.waitForFinished();
    std::istringstream lines(child.readAllStandardOutput().toStdString());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("window: ", 0) == 0)
            return line;
    }
    return "no report; stderr: " + child.readAllStandardError().toStdString();
}

TEST(ProgramArguments, aPlatformPluginNamedOnTheCommandLineIsNeverLoaded) {
    TempFolder folder;
    CopyExampleWordList(folder.path());
    QProcess program;
    program.setChildProcessModifier(DefaultSignals);
    const QString here = QString::fromStdString(folder.path().string());
    StartProgram(program, folder,
                 {"-platform", "raad-no-such-plugin", "-platformpluginpath", here, "-plugin",
                  "raad-no-such-plugin"});
    ASSERT_TRUE(WaitUntilQuiet(program.processId()))
        << program.readAllStandardError().toStdString();
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);
}

TEST(ProgramArguments, qtOptionsOnTheCommandLineChangeNothing) {
    const std::string plain = ReportedWindow({}, Headless());
    ASSERT_NE(plain.find("title=Raad het woord spel style="), std::string::npos) << plain;
    ASSERT_NE(plain.find("direction=LR/LR/LR"), std::string::npos) << plain;

    TempFolder folder;
    folder.Write("red.qss", "* { color: red; background: red }");
    const QString sheet = QString::fromStdString((folder.path() / "red.qss").string());
    struct Row {
        const char* name;
        QStringList arguments;
    };
    const Row rows[] = {
        {"a window title", {"-qwindowtitle", "Hacked"}},
        {"a style", {"-style", "windows"}},
        {"a style sheet file", {"-stylesheet", sheet}},
        {"right to left", {"-reverse"}},
        {"a window geometry", {"-qwindowgeometry", "200x100+5+5"}},
        {"a platform plugin", {"-platform", "minimal"}},
        {"all of them at once",
         {"-qwindowtitle", "Hacked", "-style=windows", "-reverse", "-stylesheet", sheet}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ReportedWindow(row.arguments, Headless()), plain);
    }
}

struct Rect {
    int x, y, width, height;
};

Rect Field(const std::string& report, const std::string& name) {
    Rect rect{-1, -1, -1, -1};
    const auto at = report.find(" " + name + "=");
    if (at != std::string::npos) {
        std::istringstream numbers(report.substr(at + name.size() + 2));
        char comma;
        numbers >> rect.x >> comma >> rect.y >> comma >> rect.width >> comma >> rect.height;
    }
    return rect;
}

TEST(WindowOnItsScreen, opensWithinTheScreensAvailableAreaAtAnyScale) {
    struct Row {
        const char* name;
        const char* scale;
        const char* platform;
        bool atLayoutPosition;
        bool shrunk;
    };
    const Row rows[] = {
        {"scale 1 on 1280 x 1024 stays where the layout puts it", "1", TestScreen, true, false},
        {"scale 2 on 1280 x 1024 is moved in and shrunk", "2", TestScreen, false, true},
        {"scale 1 on 800 x 600 is moved in", "1",
         "offscreen:configfile=" RAAD_FIXTURES "/screen-800x600.json", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QProcessEnvironment environment = Headless(row.platform);
        environment.insert("QT_SCALE_FACTOR", row.scale);
        const std::string report = ReportedWindow({}, environment);
        const Rect frame = Field(report, "frame");
        const Rect screen = Field(report, "screen");
        ASSERT_GT(screen.width, 0) << report;
        EXPECT_GE(frame.x, screen.x);
        EXPECT_GE(frame.y, screen.y);
        EXPECT_LE(frame.x + frame.width, screen.x + screen.width);
        EXPECT_LE(frame.y + frame.height, screen.y + screen.height);
        if (row.atLayoutPosition) {
            EXPECT_EQ(frame.x, 304);
            EXPECT_EQ(frame.y, 170);
            EXPECT_NE(report.find(" client=681,473 "), std::string::npos) << report;
        } else {
            EXPECT_TRUE(frame.x + frame.width == screen.x + screen.width ||
                        frame.y + frame.height == screen.y + screen.height)
                << "moved in no further than needed: " << report;
        }
        EXPECT_EQ(frame.width == screen.width, row.shrunk) << report;
        if (!row.shrunk) {
            EXPECT_NE(report.find(" client=681,473 "), std::string::npos) << report;
        }
    }
}

using Clock = std::chrono::steady_clock;

// Waits until the program has the file open, as the reader does first; false if it ended.
bool WaitUntilOpen(const QProcess& program, const std::filesystem::path& file) {
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    const std::filesystem::path fds = "/proc/" + std::to_string(program.processId()) + "/fd";
    while (Clock::now() < deadline) {
        std::error_code error;
        for (const auto& fd : std::filesystem::directory_iterator(fds, error)) {
            if (std::filesystem::read_symlink(fd.path(), error) == file)
                return true;
        }
        const std::optional<ProcessStat> stat = ReadProcessStat(program.processId());
        if (!stat || stat->state == 'Z')
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Writes a byte every 10 ms into a FIFO, for as long as it lives.
class Trickle {
public:
    explicit Trickle(int fd)
        : writer_([this, fd] {
              while (!stop_) {
                  [[maybe_unused]] const ssize_t n = ::write(fd, "a", 1);
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
          }) {}
    ~Trickle() {
        stop_ = true;
        writer_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread writer_;
};

TEST(ProgramStartUp, anEndSignalDuringStartUpEndsItWithCodeZeroAndNothingWritten) {
    enum class List { SilentFifo, TricklingFifo, LongWordThroughAFifo, File };
    struct Row {
        const char* name;
        List list;
        int signal;
    };
    const Row rows[] = {
        {"SIGTERM while the list is a FIFO whose writer stays silent", List::SilentFifo, SIGTERM},
        {"SIGINT while the list is a FIFO whose writer stays silent", List::SilentFifo, SIGINT},
        {"SIGHUP while the list is a FIFO that trickles a byte every 10 ms", List::TricklingFifo,
         SIGHUP},
        {"SIGTERM while the list is a FIFO that trickles a byte every 10 ms", List::TricklingFifo,
         SIGTERM},
        {"SIGTERM once 25 words of 1,000,000 letters are read, while a mask is written",
         List::LongWordThroughAFifo, SIGTERM},
        {"SIGINT as soon as it is caught, while Qt and the window are built", List::File, SIGINT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        const std::filesystem::path list = folder.path() / "Lexiwoord.txt";
        int writer = -1;
        if (row.list == List::File) {
            CopyExampleWordList(folder.path());
        } else {
            ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
            // Read and write: a writer that never blocks on its own open.
            writer = ::open(list.c_str(), O_RDWR | O_CLOEXEC);
            ASSERT_GE(writer, 0);
        }
        const auto before = Names(folder.path());
        QProcess program;
        program.setChildProcessModifier(DefaultSignals);
        StartProgram(program, folder);
        ASSERT_TRUE(program.waitForStarted(10000));
        const pid_t pid = static_cast<pid_t>(program.processId());
        std::optional<Trickle> trickle;
        if (row.list == List::File) {
            const auto deadline = Clock::now() + std::chrono::seconds(30);
            while (!CatchesTerm(pid) && Clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ASSERT_TRUE(CatchesTerm(pid));
        } else {
            ASSERT_TRUE(WaitUntilOpen(program, list));
        }
        if (row.list == List::TricklingFifo)
            trickle.emplace(writer);
        if (row.list == List::LongWordThroughAFifo) {
            // Returns once the program has read all but what the pipe holds.
            const std::string words = OneWordList(std::string(1000000, 'a'));
            ASSERT_EQ(::write(writer, words.data(), words.size()),
                      static_cast<ssize_t>(words.size()));
            ::close(writer);
            writer = -1;
        }
        ASSERT_EQ(::kill(pid, row.signal), 0);
        const bool finished = program.waitForFinished(10000);
        trickle.reset();
        if (writer >= 0)
            ::close(writer);
        EXPECT_TRUE(finished) << "still running after the signal";
        if (!finished)
            continue;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_EQ(program.readAllStandardOutput().toStdString(), "");
        EXPECT_EQ(Names(folder.path()), before) << "nothing written, no core file";
    }
}

// The lines of text that are neither empty nor Qt's note on XDG_RUNTIME_DIR.
std::vector<std::string> Lines(const QByteArray& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text.toStdString());
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty() && line.find("XDG_RUNTIME_DIR") == std::string::npos)
            lines.push_back(line);
    }
    return lines;
}

// The probe of the session bus waits up to a limit of its own before Qt starts; an end signal
// meanwhile ends the program there, as it does later in the start-up.
TEST(ProgramStartUp, anEndSignalWhileASilentSessionBusIsProbedEndsItWithCodeZeroAndNoWord) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        TempFolder folder;
        CopyExampleWordList(folder.path());
        const SilentSocket bus((folder.path() / "bus").string());
        ASSERT_TRUE(bus.listening());
        QProcess program;
        program.setChildProcessModifier(DefaultSignals);
        program.setWorkingDirectory(QString::fromStdString(folder.path().string()));
        // A desktop's display, where the bus is probed; nobody serves it, so only a start-up
        // that goes on past the probe meets it.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("QT_QPA_PLATFORM");
        environment.remove("WAYLAND_DISPLAY");
        environment.insert("DISPLAY", ":4097");
        environment.insert("DBUS_SESSION_BUS_ADDRESS",
                           QString::fromStdString("unix:path=" + (folder.path() / "bus").string()));
        program.setProcessEnvironment(environment);
        program.start(RAAD_PROGRAM, QStringList());
        ASSERT_TRUE(program.waitForStarted(10000));
        // Connected, the program waits for the bus's answer.
        ASSERT_TRUE(bus.Connected(std::chrono::seconds(10)));
        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), signal), 0);
        const bool finished = program.waitForFinished(10000);
        EXPECT_TRUE(finished) << "still running after the signal";
        if (!finished)
            continue;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "not ended by the signal itself";
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_EQ(Lines(program.readAllStandardError()), std::vector<std::string>{})
            << "neither the bus nor the display is spoken of";
    }
}

TEST(ProgramWithoutItsWordList, saysInOneLineWhichFileWhereAndWhyBesideTheErrorBox) {
    struct Row {
        const char* name;
        void (*setUp)(const TempFolder& folder);
        const char* before; // the line up to the folder
        const char* after;
    };
    const Row rows[] = {
        {"no word list", [](const TempFolder&) {}, "raadhetwoord: Lexiwoord.txt not found in ",
         "; start the game in the folder that holds Lexiwoord.txt"},
        {"a folder of that name",
         [](const TempFolder& folder) {
             std::filesystem::create_directory(folder.path() / "Lexiwoord.txt");
         },
         "raadhetwoord: cannot read Lexiwoord.txt in ", ": File access denied"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        row.setUp(folder);
        QProcess program;
        program.setChildProcessModifier(DefaultSignals);
        StartProgram(program, folder);
        // Quiet with its error box open.
        ASSERT_TRUE(WaitUntilQuiet(program.processId()))
            << program.readAllStandardError().toStdString();
        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitCode(), 0);
        const std::string here = std::filesystem::canonical(folder.path()).string();
        // The headless platform adds notes of its own about the box.
        std::vector<std::string> ours;
        for (const std::string& line : Lines(program.readAllStandardError())) {
            if (line.rfind("raadhetwoord: ", 0) == 0)
                ours.push_back(line);
        }
        EXPECT_EQ(ours, std::vector<std::string>{row.before + here + row.after});
        EXPECT_EQ(program.readAllStandardOutput().toStdString(), "");
    }
}

struct Limits {
    rlim_t addressSpace;
    rlim_t stack;
    // Processes of user nobody, which root's own processes do not count against.
    rlim_t processes = RLIM_INFINITY;
};

constexpr uid_t Nobody = 65534;

constexpr rlim_t MiB = rlim_t{1} << 20;
constexpr rlim_t GiB = rlim_t{1} << 30;

// The child's limits, set between fork and exec.
std::function<void()> Limited(const Limits& limits) {
    return [limits] {
        DefaultSignals();
        const rlimit addressSpace{limits.addressSpace, limits.addressSpace};
        const rlimit stack{limits.stack, limits.stack};
        ::setrlimit(RLIMIT_AS, &addressSpace);
        ::setrlimit(RLIMIT_STACK, &stack);
        if (limits.processes != RLIM_INFINITY) {
            const rlimit processes{limits.processes, limits.processes};
            ::setrlimit(RLIMIT_NPROC, &processes);
            if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
                ::_exit(127);
        }
    };
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

struct LimitsRow {
    const char* name;
    Limits limits;
    bool plays;
    const char* limitNamed;
};

// The program, and the tests' window read back, each under the row's limits.
void RunUnderLimits(const LimitsRow& row);

TEST(ProgramUnderLimits, eitherPaintsAndPlaysUntilEndedOrSaysWhichLimitInOneLine) {
    if (Sanitized)
        GTEST_SKIP() << "a sanitizer's shadow memory does not fit in these address spaces";
    const LimitsRow rows[] = {
        // Left a malloc arena each, the threads took more than this, and fontconfig failed.
        {"an address space of 135 MB", {135 * MiB, 8 * MiB}, true, nullptr},
        {"an address space of 200 MB", {200 * MiB, 8 * MiB}, true, nullptr},
        {"an address space of 300 MB", {300 * MiB, 8 * MiB}, true, nullptr},
        {"an address space of 400 MB", {400 * MiB, 8 * MiB}, true, nullptr},
        {"an address space of 600 MB", {600 * MiB, 8 * MiB}, true, nullptr},
        {"an address space of 800 MB", {800 * MiB, 8 * MiB}, true, nullptr},
        {"stacks of 1 GiB in an address space of 3 GiB: threads cannot start",
         {3 * GiB, 1 * GiB},
         false,
         "(ulimit -s)"},
        {"stacks of 8 GiB in an address space of 10 GiB: threads cannot start",
         {10 * GiB, 8 * GiB},
         false,
         "(ulimit -s)"},
    };
    for (const LimitsRow& row : rows) {
        SCOPED_TRACE(row.name);
        RunUnderLimits(row);
    }
}

// A process limit counts the user's processes; root's own do not count, so these run as nobody.
TEST(ProgramUnderLimits, aProcessLimitAsNobodyStopsItsThreadsAndIsNamedInOneLine) {
    if (Sanitized)
        GTEST_SKIP() << "a sanitizer's shadow memory does not fit in these address spaces";
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the program as nobody";
    const LimitsRow rows[] = {
        {"a limit of 3 processes: threads cannot start",
         {RLIM_INFINITY, 8 * MiB, 3},
         false,
         "the limit of 3 processes (ulimit -u)"},
        {"a limit of 3 processes in an address space of 400 MB: the process limit is named",
         {400 * MiB, 8 * MiB, 3},
         false,
         "the limit of 3 processes (ulimit -u)"},
    };
    for (const LimitsRow& row : rows) {
        SCOPED_TRACE(row.name);
        RunUnderLimits(row);
    }
}

void RunUnderLimits(const LimitsRow& row) {
    TempFolder folder;
    CopyExampleWordList(folder.path());
    QString programFile = QStringLiteral(RAAD_PROGRAM);
    QString testsFile = QCoreApplication::applicationFilePath();
    if (row.limits.processes != RLIM_INFINITY) {
        // Nobody may not reach the build folder (a home folder, say): run copies from here.
        namespace fs = std::filesystem;
        const fs::perms open = fs::perms::owner_all | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read |
                               fs::perms::others_exec;
        fs::permissions(folder.path(), open);
        for (QString* file : {&programFile, &testsFile}) {
            const fs::path copy = folder.path() / fs::path(file->toStdString()).filename();
            fs::copy_file(file->toStdString(), copy);
            fs::permissions(copy, open);
            *file = QString::fromStdString(copy.string());
        }
    }
    {
        SCOPED_TRACE("the program");
        QProcess program;
        program.setChildProcessModifier(Limited(row.limits));
        program.setWorkingDirectory(QString::fromStdString(folder.path().string()));
        program.setProcessEnvironment(Headless());
        program.start(programFile, {});
        if (row.plays) {
            ASSERT_TRUE(WaitUntilQuiet(program.processId()))
                << program.readAllStandardError().toStdString();
            ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        }
        ASSERT_TRUE(program.waitForFinished(10000)) << "left running";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), row.plays ? 0 : 1);
        const std::vector<std::string> lines = Lines(program.readAllStandardError());
        if (row.plays) {
            EXPECT_TRUE(lines.empty()) << lines.front();
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].rfind("raadhetwoord: cannot start its threads: ", 0), 0u)
                << lines[0];
            EXPECT_NE(lines[0].find(row.limitNamed), std::string::npos) << lines[0];
        }
    }
    {
        SCOPED_TRACE("its window, read back");
        QProcess child;
        child.setChildProcessModifier(Limited(row.limits));
        StartChildHelper(child, "paintsThePictureAndPlaysUntilEnded", Headless(), {}, testsFile);
        if (row.plays) {
            ASSERT_TRUE(WaitUntilQuiet(child.processId()))
                << child.readAllStandardError().toStdString();
            ::kill(static_cast<pid_t>(child.processId()), SIGTERM);
        }
        ASSERT_TRUE(child.waitForFinished(10000)) << "left running";
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), row.plays ? 0 : 1);
        EXPECT_EQ(child.readAllStandardOutput().contains("frame: the picture\n"), row.plays);
    }
}

// Writes a file of letters piece by piece: count lines of length letters each.
void WriteLetters(const std::filesystem::path& file, int count, std::size_t length) {
    std::ofstream out(file, std::ios::binary);
    const std::string piece(1 << 20, 'a');
    for (int line = 0; line < count; ++line) {
        for (std::size_t written = 0; written < length; written += piece.size())
            out.write(piece.data(),
                      static_cast<std::streamsize>(std::min(piece.size(), length - written)));
        out << '\n';
    }
}

// One limit a row runs under: its name, and what the child does between fork and exec.
struct MemoryLimit {
    std::string name;
    std::function<void()> apply;
};

// The huge inputs, each under each limit: it plays (picture painted, exit 0 on SIGTERM) or
// says "Out of memory." and goes on; none ends by a signal, and no paint reaches the pool.
void PlayHugeInputs(const std::vector<MemoryLimit>& limits) {
    TempFolder lists;
    const auto words = lists.path() / "25-words-of-10-MiB.txt";
    const auto line = lists.path() / "a-line-of-200-MiB.txt";
    WriteLetters(words, 25, 10 * MiB);
    WriteLetters(line, 1, 200 * MiB);
    struct Input {
        const char* name;
        std::filesystem::path list;
        const char* paste; // bytes pasted into the word box, or nullptr
    };
    const Input inputs[] = {
        {"25 words of 10 MiB", words, nullptr},
        {"a line of 200 MiB", line, nullptr},
        {"a paste of 200 MB", RAAD_EXAMPLES "/Lexiwoord.txt", "200000000"},
    };
    for (const Input& input : inputs) {
        for (const MemoryLimit& limit : limits) {
            const std::string name = std::string(input.name) + " " + limit.name;
            SCOPED_TRACE(name);
            QProcessEnvironment environment = Headless();
            environment.insert("RAAD_WORD_LIST", QString::fromStdString(input.list.string()));
            if (input.paste)
                environment.insert("RAAD_PASTE_BYTES", input.paste);
            QProcess child;
            child.setChildProcessModifier(limit.apply);
            StartChildHelper(child, "playsWhatItIsGivenUntilEnded", environment);
            const bool idle = WaitUntilQuiet(child.processId());
            if (idle)
                ::kill(static_cast<pid_t>(child.processId()), SIGTERM);
            ASSERT_TRUE(child.waitForFinished(10000)) << "left running";
            const std::string out = child.readAllStandardOutput().toStdString();
            // What the child said of itself, for the log: its boxes, frame, word box and pool.
            std::string said;
            std::istringstream lines(out);
            for (std::string line; std::getline(lines, line);)
                if (line.find(": ") != std::string::npos && line.front() != '[' &&
                    line.rfind("Note", 0) != 0)
                    said += "; " + line;
            std::cout << name << said << std::endl;
            EXPECT_TRUE(idle) << "never came to rest in its event loop\n" << out;
            EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "ended by a signal\n" << out;
            EXPECT_EQ(child.exitCode(), 0) << out << child.readAllStandardError().toStdString();
            const bool played = out.find("frame: the picture\n") != std::string::npos;
            const bool outOfMemory = out.find("box: Out of memory.\n") != std::string::npos;
            EXPECT_TRUE(played || outOfMemory) << out;
            EXPECT_NE(out.find("pooled threads: 0\n"), std::string::npos)
                << "a paint reached Qt's thread pool\n"
                << out;
        }
    }
}

TEST(ProgramUnderLimits, aHugeWordListOrPasteEitherPlaysOrSaysOutOfMemory) {
    if (Sanitized)
        GTEST_SKIP() << "a sanitizer's shadow memory does not fit in these address spaces";
    std::vector<MemoryLimit> limits;
    for (const rlim_t addressSpace : {400 * MiB, 600 * MiB, 1200 * MiB})
        limits.push_back({"in an address space of " + std::to_string(addressSpace / MiB) + " MB",
                          Limited({addressSpace, 8 * MiB})});
    PlayHugeInputs(limits);
}

// A cgroup (v2) of its own with memory.max, removed again; empty when the machine has none
// to give, with the reason in why.
class MemoryGroup {
public:
    MemoryGroup(rlim_t limit, std::string& why) {
        namespace fs = std::filesystem;
        const fs::path root = "/sys/fs/cgroup";
        std::ifstream controllers(root / "cgroup.controllers");
        std::string names;
        std::getline(controllers, names);
        if (names.find("memory") == std::string::npos) {
            why = "no cgroup v2 memory controller at /sys/fs/cgroup (a cgroup v1 machine?)";
            return;
        }
        std::error_code error;
        path_ = root / ("raad-test-" + std::to_string(::getpid()) + "-" + std::to_string(limit));
        if (!fs::create_directory(path_, error) || error) {
            why = "cannot make a cgroup under /sys/fs/cgroup: " + error.message();
            path_.clear();
            return;
        }
        std::ofstream(path_ / "memory.max") << limit;
        std::ofstream(path_ / "memory.swap.max") << 0;
        std::ifstream check(path_ / "memory.max");
        rlim_t set = 0;
        if (!(check >> set) || set != limit) {
            why = "the cgroup takes no memory.max (memory not in the parent's subtree_control)";
            return;
        }
        procs_ = (path_ / "cgroup.procs").string();
    }
    ~MemoryGroup() {
        if (!path_.empty())
            ::rmdir(path_.c_str());
    }
    MemoryGroup(const MemoryGroup&) = delete;
    MemoryGroup& operator=(const MemoryGroup&) = delete;

    bool usable() const { return !procs_.empty(); }
    // Between fork and exec: the child joins the group.
    std::function<void()> Join() const {
        return [procs = procs_] {
            DefaultSignals();
            const int fd = ::open(procs.c_str(), O_WRONLY);
            if (fd < 0 || ::write(fd, "0\n", 2) != 2)
                ::_exit(127);
            ::close(fd);
        };
    }

private:
    std::filesystem::path path_;
    std::string procs_;
};

TEST(ProgramUnderLimits, aHugeWordListOrPasteUnderACgroupMemoryLimitEitherPlaysOrSaysSo) {
    if (Sanitized)
        GTEST_SKIP() << "a sanitizer's shadow memory does not fit in these limits";
    std::string why;
    std::vector<std::unique_ptr<MemoryGroup>> groups;
    std::vector<MemoryLimit> limits;
    // Not 400 MB: the kernel ends a process past memory.max, where an address-space limit
    // fails its allocation, and a 200 MiB word or paste peaks at about 440 MiB.
    for (const rlim_t limit : {600 * MiB, 1200 * MiB}) {
        groups.push_back(std::make_unique<MemoryGroup>(limit, why));
        if (!groups.back()->usable())
            GTEST_SKIP() << why;
        limits.push_back({"under a cgroup memory.max of " + std::to_string(limit / MiB) + " MB",
                          groups.back()->Join()});
    }
    PlayHugeInputs(limits);
}

} // namespace
