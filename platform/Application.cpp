#include "Application.h"

#include "AnsiCodePage.h"
#include "ApplicationTitle.h"
#include "Edit.h"
#include "ErrorBox.h"
#include "Fonts.h"

#include <QIcon>
#include <QPixmap>
#include <QWidget>
#include <new>

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv, const char* const* mainIcon)
    : QApplication(argc, argv) {
    Application = this;
    // applicationFilePath() reads the running executable, not argv[0].
    Title = ApplicationTitleFromPath(applicationFilePath());
    if (mainIcon)
        setWindowIcon(QIcon(QPixmap(mainIcon)));
    InstallFontSubstitutes();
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
