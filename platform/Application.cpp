#include "Application.h"

#include "AnsiText.h"
#include "ApplicationTitle.h"
#include "ErrorBox.h"

#include <QIcon>
#include <QPixmap>
#include <QWidget>

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv, const char* const* mainIcon)
    : QApplication(argc, argv) {
    Application = this;
    // applicationFilePath() reads the running executable, not argv[0].
    Title = ApplicationTitleFromPath(applicationFilePath());
    if (mainIcon)
        setWindowIcon(QIcon(QPixmap(mainIcon)));
    // No applicationDisplayName on purpose: Qt would append it to every window title.
}

TApplication::~TApplication() {
    Application = nullptr;
}

int TApplication::Run(QWidget* mainForm) {
    mainForm->show();
    exec();
    return 0;
}

void TApplication::HandleException(std::exception_ptr error) {
    std::string message;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "Unknown error";
    }
    if (OnException)
        OnException(message);
    else
        ShowErrorBox(Title, AnsiToText(message));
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
        handler();
    } catch (...) {
        if (!Application)
            throw;
        Application->HandleException(std::current_exception());
    }
}
