#include "Application.h"

#include "ApplicationTitle.h"
#include "DisplayStart.h"
#include "EndSignals.h"
#include "Fonts.h"
#include "Handlers.h"

#include <QIcon>
#include <QPixmap>
#include <QSocketNotifier>
#include <QWidget>

TApplication* Application = nullptr;

namespace {

// What Qt sees of the command line: the program's name and nothing else.
// Both outlive the application object, as QApplication requires.
int qtArgc = 1;
char noName[] = "";
char* qtArgv[] = {noName, nullptr};

int& StartArguments(int argc, char** argv) {
    ExitUnlessADisplayIsNamed();
    CatchEndSignals();
    if (argc > 0 && argv && argv[0])
        qtArgv[0] = argv[0];
    HoldStartMessages();
    return qtArgc;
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
    InstallErrorSink([this](const std::exception_ptr& error) { HandleException(error); });
    // No applicationDisplayName on purpose: Qt would append it to every window title.
    EndOnSignals();
}

TApplication::~TApplication() {
    StopEndingOnSignals();
    InstallErrorSink(nullptr);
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
        // The window may run the event loop as it is shown (waiting for its frame), and a
        // signal then would be forgotten by exec().
        if (!endRequested_)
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
    ShowErrorOf(Title, error);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}
