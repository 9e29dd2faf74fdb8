#pragma once

#include <QApplication>
#include <exception>
#include <functional>

// The program's application object: its title comes from the program file,
// and an error that escapes an event handler is shown in the error box while
// the event loop goes on.
class TApplication : public QApplication {
public:
    // mainIcon: the program icon as XPM data compiled into the program, which
    // loads without the image plugins that a file or resource would consult.
    TApplication(int& argc, char** argv, const char* const* mainIcon = nullptr);
    ~TApplication() override;

    // Shows the main window and runs the event loop; the exit code is always 0.
    int Run(QWidget* mainForm);

    // Shows the error's message in the error box, titled with Title.
    void HandleException(std::exception_ptr error);

    bool notify(QObject* receiver, QEvent* event) override;

    QString Title;
};

extern TApplication* Application;

// Runs an event handler; an error escaping it goes to Application->HandleException.
// Edit box texts that the handler writes show when it ends (see EditTextBatch).
void RunHandler(const std::function<void()>& handler);
