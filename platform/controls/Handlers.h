#pragma once

#include <QString>
#include <exception>
#include <functional>

// Where an error that escapes an event handler goes: the application installs its sink for
// its life. With none installed, the error goes on to the handler's caller.
using ErrorSink = std::function<void(const std::exception_ptr& error)>;
void InstallErrorSink(ErrorSink sink);

// Runs an event handler; an error escaping it goes to the installed sink.
// Edit box texts that the handler writes show when it ends (see EditTextBatch).
void RunHandler(const std::function<void()>& handler);

// Shows the error's message in the error box, titled title: "Out of memory" for a failed
// allocation, "Unknown error" for what is no std::exception.
void ShowErrorOf(const QString& title, const std::exception_ptr& error);
