#include "Application.h"

#include "AnsiCodePage.h"
#include "ApplicationTitle.h"
#include "Edit.h"
#include "EndSignals.h"
#include "Fonts.h"
#include "MessageBox.h"

#include <QGlobalStatic>
#include <QIcon>
#include <QPixmap>
#include <QSocketNotifier>
#include <QStringList>
#include <QWidget>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

TApplication* Application = nullptr;

namespace {

// What Qt sees of the command line: the program's name and nothing else.
// Both outlive the application object, as QApplication requires.
int qtArgc = 1;
char noName[] = "";
char* qtArgv[] = {noName, nullptr};

void ExitUnlessADisplayIsNamed() {
    // A platform chosen by the user (offscreen, say) needs no display of ours.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return;
    std::fprintf(stderr, "%s: no display; set DISPLAY or WAYLAND_DISPLAY\n",
                 program_invocation_short_name);
    // No static destructors: threads that main started may still be running.
    std::_Exit(1);
}

QString DisplaySettings() {
    QStringList settings;
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!qEnvironmentVariableIsEmpty(name))
            settings << QString::fromLatin1(name) + u'=' + qEnvironmentVariable(name);
    }
    return settings.join(QStringLiteral(", "));
}

// Qt's messages while its platform starts are held back: when no display can
// be opened, Qt's several lines of advice give way to one line of ours.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::mutex heldMutex;
Q_GLOBAL_STATIC(std::vector<HeldMessage>, heldMessages)
QtMessageHandler handlerBeforeStart = nullptr;

void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s: cannot connect to the display (%s)\n",
                     program_invocation_short_name, qPrintable(DisplaySettings()));
        std::fflush(stderr);
        // Not abort(): no core file, and nothing of the half-made application runs.
        std::_Exit(1);
    }
    const std::lock_guard lock(heldMutex);
    heldMessages->push_back({type, QByteArray(context.category ? context.category : ""), text});
}

int& StartArguments(int argc, char** argv) {
    ExitUnlessADisplayIsNamed();
    CatchEndSignals();
    if (argc > 0 && argv && argv[0])
        qtArgv[0] = argv[0];
    handlerBeforeStart = qInstallMessageHandler(HoldStartMessage);
    return qtArgc;
}

void ReleaseStartMessages() {
    qInstallMessageHandler(handlerBeforeStart);
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard lock(heldMutex);
        messages.swap(*heldMessages);
    }
    for (const HeldMessage& message : messages) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        handlerBeforeStart(message.type, context, message.text);
    }
}

} // namespace

TApplication::TApplication(int& argc, char** argv, const char* const* mainIcon)
    : QApplication(StartArguments(argc, argv), qtArgv) {
    ReleaseStartMessages();
    Application = this;
    // applicationFilePath() reads the running executable, not argv[0].
    Title = ApplicationTitleFromPath(applicationFilePath());
    if (mainIcon)
        setWindowIcon(QIcon(QPixmap(mainIcon)));
    InstallFontSubstitutes();
    // No applicationDisplayName on purpose: Qt would append it to every window title.
    EndOnSignals();
}

TApplication::~TApplication() {
    StopEndingOnSignals();
    Application = nullptr;
}

void TApplication::EndOnSignals() {
    if (EndSignalPipe() < 0)
        return;
    endSignals_ = new QSocketNotifier(EndSignalPipe(), QSocketNotifier::Read, this);
    connect(endSignals_, &QSocketNotifier::activated, this, [this] {
        DrainEndSignalPipe();
        endRequested_ = true;
        // Ends every running loop, a modal box's as well as the main one.
        exit(0);
    });
}

void TApplication::StopEndingOnSignals() {
    delete endSignals_;
    endSignals_ = nullptr;
    ReleaseEndSignals();
}

int TApplication::Run(QWidget* mainForm) {
    // A signal while the window was being created (during its error box, say)
    // has ended the program before its loop.
    if (!endRequested_ && !EndSignalled()) {
        mainForm->show();
        exec();
    }
    return 0;
}

void TApplication::HandleException(const std::exception_ptr& error) {
    // Whatever a handler was doing when the program was asked to end, it ends without a word.
    if (EndSignalled()) {
        endRequested_ = true;
        exit(0);
        return;
    }
    std::string message;
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        // The run-time library's own words, not the C++ class name.
        message = "Out of memory";
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "Unknown error";
    }
    ShowErrorBox(Title, DecodeAnsi(ErrorBoxText(message)));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}

void RunHandler(const std::function<void()>& handler) {
    try {
        const EditTextBatch batch;
        handler();
    } catch (...) {
        if (!Application)
            throw;
        Application->HandleException(std::current_exception());
    }
    // The boxes show what the handler left in them, each laid out once.
    ShowPendingEditTexts();
}
