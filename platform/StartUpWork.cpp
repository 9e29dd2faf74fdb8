#include "StartUpWork.h"

#include "JpegDecoder.h"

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

StartUpWork::StartUpWork(const QString& jpegResource)
    : jpegResource_(jpegResource), fonts_(Launch([] { FcInit(); })) {
    // A copy of its own, so that the worker shares not even a string with the GUI thread.
    picture_ = Launch([resource = QString(jpegResource.constData(), jpegResource.size())] {
        return DecodeJpegResource(resource);
    });
    current = this;
}

StartUpWork::~StartUpWork() {
    if (current == this)
        current = nullptr;
    if (fonts_.valid())
        fonts_.wait();
    if (picture_.valid())
        picture_.wait();
}

void StartUpWork::WaitForFonts() {
    if (fonts_.valid())
        fonts_.get();
}

std::optional<QImage> TakeStartUpPicture(const QString& jpegResource) {
    if (!current || !current->picture_.valid() || current->jpegResource_ != jpegResource)
        return std::nullopt;
    return current->picture_.get();
}
