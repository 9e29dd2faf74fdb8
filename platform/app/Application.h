#pragma once

#include <QApplication>
#include <exception>

class QSocketNotifier;

// The program's application object: its title comes from the program file,
// and an error that escapes an event handler is shown in the error box while
// the event loop goes on (it installs the handlers' error sink, see RunHandler).
//
// Qt is given the program's name only, never the arguments, so no command-line
// option chooses a plugin, style or style sheet. Without a display the process
// says so in one line on stderr and exits with code 1 before Qt starts.
// SIGTERM, SIGHUP and SIGINT end the event loop, also a modal box's, as closing
// the window does; a signal that the process inherited as ignored stays ignored.
class TApplication : public QApplication {
public:
    // mainIcon: the program icon as XPM data compiled into the program, which
    // loads without the image plugins that a file or resource would consult.
    TApplication(int& argc, char** argv, const char* const* mainIcon = nullptr);
    ~TApplication() override;

    // Shows the main window and runs the event loop; the exit code is always 0.
    int Run(QWidget* mainForm);

    // Shows the error's message in the error box, titled with Title.
    void HandleException(const std::exception_ptr& error);

    bool notify(QObject* receiver, QEvent* event) override;

    QString Title;

private:
    void EndOnSignals();
    void StopEndingOnSignals();

    QSocketNotifier* endSignals_ = nullptr;
    bool endRequested_ = false;
};

extern TApplication* Application;
