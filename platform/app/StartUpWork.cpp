#include "StartUpWork.h"

#include "EndSignals.h"
#include "Fonts.h"
#include "JpegDecoder.h"

#include <QDBusConnection>
#include <QThread>
#include <chrono>
#include <fontconfig/fontconfig.h>
#include <system_error>

namespace {

// Set and read on the GUI thread only.
StartUpWork* current = nullptr;

// A worker that cannot start leaves its future empty; the GUI thread then does
// the work itself, as it would without start-up work.
template <typename Work> auto Launch(Work work) -> std::future<decltype(work())> {
    try {
        return std::async(std::launch::async, std::move(work));
    } catch (const std::system_error&) {
        return {};
    }
}

// The longest the GUI thread waits for the desktop's settings: the portal has a fifth of a
// second, the files are short and never block. Past it, GTK's defaults are taken.
constexpr std::chrono::milliseconds LookDeadline{1000};

// True once the worker is done; false when the deadline or an end signal comes first.
template <typename Result>
bool WaitForWorker(const std::future<Result>& worker, std::chrono::milliseconds deadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    constexpr std::chrono::milliseconds Step{10};
    while (!EndSignalled()) {
        if (worker.wait_for(Step) == std::future_status::ready)
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
    }
    return false;
}

} // namespace

StartUpWork::StartUpWork(const QString& jpegResource, std::optional<DesktopPlaces> desktop)
    : jpegResource_(jpegResource), desktop_(std::move(desktop)) {
    // Qt takes the first thread that asks for its thread data as the main
    // thread; the bus worker makes Qt objects, so this thread asks first.
    QThread::currentThread();
    if (desktop_ || DesktopPlatform()) {
        bus_ = Launch([desktop = desktop_]() -> std::optional<DesktopSettings> {
            // Connected here, the bus is ready when the first accessibility update asks for it.
            QDBusConnection::sessionBus();
            if (!desktop)
                return std::nullopt;
            return ReadDesktopSettings(*desktop);
        });
    }
    fonts_ = Launch([] {
        FcInit();
        ChooseFaces();
    });
    // A copy of its own, so that the worker shares not even a string with the GUI thread.
    picture_ = Launch([resource = QString(jpegResource.constData(), jpegResource.size())] {
        return DecodeJpegResource(resource);
    });
    current = this;
}

StartUpWork::~StartUpWork() {
    if (current == this)
        current = nullptr;
    if (bus_.valid())
        bus_.wait();
    if (fonts_.valid())
        fonts_.wait();
    if (picture_.valid())
        picture_.wait();
}

void StartUpWork::WaitForFonts() {
    if (fonts_.valid())
        fonts_.get();
}

void StartUpWork::ApplyDesktopLook() {
    if (!desktop_)
        return;
    // A worker that could not start leaves the reading to this thread; one that has not
    // finished in time leaves GTK's defaults, and the destructor waits for it.
    std::optional<DesktopSettings> settings;
    if (!bus_.valid())
        settings = ReadDesktopSettings(*desktop_);
    else if (WaitForWorker(bus_, LookDeadline))
        settings = bus_.get();
    if (!settings) {
        settings.emplace();
        settings->themeFromEnvironment = desktop_->gtkTheme;
    }
    ApplyDesktopSettings(*settings);
    desktop_.reset();
}

std::optional<QImage> TakeStartUpPicture(const QString& jpegResource) {
    if (!current || !current->picture_.valid() || current->jpegResource_ != jpegResource)
        return std::nullopt;
    return current->picture_.get();
}
