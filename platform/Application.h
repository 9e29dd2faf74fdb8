#pragma once

#include <QApplication>
#include <exception>
#include <functional>

// The program's application object: its title comes from the program file,
// its icon from the resource ":/MAINICON", and an error that escapes an event
// handler is shown in the error box while the event loop goes on.
class TApplication : public QApplication {
  public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // Shows the main window and runs the event loop; the exit code is always 0.
    int Run(QWidget* mainForm);

    // Shows the error in the error box (or hands it to OnException).
    void HandleException(std::exception_ptr error);

    bool notify(QObject* receiver, QEvent* event) override;

    QString Title;
    // Given the error's message, shows it; by default in the error box as it stands.
    std::function<void(const std::string& message)> OnException;
};

extern TApplication* Application;

// Runs an event handler; an error escaping it goes to Application->HandleException.
void RunHandler(const std::function<void()>& handler);
