#include "StartUpWork.h"

#include "Fonts.h"
#include "JpegDecoder.h"

#include <QDBusConnection>
#include <QThread>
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
    // A worker that could not start leaves the reading to this thread.
    const std::optional<DesktopSettings> settings =
        bus_.valid() ? bus_.get() : ReadDesktopSettings(*desktop_);
    if (settings)
        ApplyDesktopSettings(*settings);
    desktop_.reset();
}

std::optional<QImage> TakeStartUpPicture(const QString& jpegResource) {
    if (!current || !current->picture_.valid() || current->jpegResource_ != jpegResource)
        return std::nullopt;
    return current->picture_.get();
}
