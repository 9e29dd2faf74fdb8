#include "Handlers.h"

#include "AnsiCodePage.h"
#include "Edit.h"
#include "MessageBox.h"

#include <new>
#include <string>
#include <utility>

namespace {

// Set and read on the GUI thread only.
ErrorSink& Sink() {
    static ErrorSink sink;
    return sink;
}

} // namespace

void InstallErrorSink(ErrorSink sink) {
    Sink() = std::move(sink);
}

void RunHandler(const std::function<void()>& handler) {
    try {
        const EditTextBatch batch;
        handler();
    } catch (...) {
        if (!Sink())
            throw;
        Sink()(std::current_exception());
    }
    // The boxes show what the handler left in them, each laid out once.
    ShowPendingEditTexts();
}

void ShowErrorOf(const QString& title, const std::exception_ptr& error) {
    std::string message;
    QString description;
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        // The run-time library's own words, not the C++ class name.
        message = "Out of memory";
    } catch (const std::exception& e) {
        message = e.what();
        description = ErrorBoxDescriptionOf(e);
    } catch (...) {
        message = "Unknown error";
    }
    ShowErrorBox(title, DecodeAnsi(ErrorBoxText(message)), description);
}
