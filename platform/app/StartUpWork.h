#pragma once

#include "DesktopTheme.h"

#include <QImage>
#include <QString>
#include <future>
#include <optional>

// Start-up work that needs no widget and no game state, done on three workers
// while the GUI thread builds the application object and the window: one
// connects to the session bus (on a desktop platform) and reads the desktop's
// settings where the program chose the desktop theme, one loads fontconfig's
// configuration, the other decodes the window's JPEG. Each worker shares
// nothing with the GUI thread but its one future.
//
// Begin it first thing in main, before the application object; wait for the
// fonts and apply the desktop's look before the first widget; hand
// TakeStartUpPicture to the picture control, which takes the picture at its
// first paint. At the latest, the destructor
// waits for all three.
class StartUpWork {
public:
    // The workers it runs at once, at most; the thread check makes room for them.
    static constexpr int Workers = 3;

    explicit StartUpWork(const QString& jpegResource,
                         std::optional<DesktopPlaces> desktop = std::nullopt);
    ~StartUpWork();
    StartUpWork(const StartUpWork&) = delete;
    StartUpWork& operator=(const StartUpWork&) = delete;

    // Returns once fontconfig is loaded, so that Qt's first font finds it ready.
    void WaitForFonts();

    // Gives the application the desktop's look where ChooseDesktopTheme chose
    // the theme, waiting for the bus worker to have read it: at most a second,
    // and not past an end signal; then with GTK's defaults.
    void ApplyDesktopLook();

private:
    friend std::optional<QImage> TakeStartUpPicture(const QString& jpegResource);

    QString jpegResource_;
    std::optional<DesktopPlaces> desktop_;
    // One future a worker: a new worker counts in Workers.
    std::future<std::optional<DesktopSettings>> bus_;
    std::future<void> fonts_;
    std::future<QImage> picture_;
};

// The picture that the start-up work decodes from this resource, waiting for
// it if need be, or rethrowing the decode's error. Nothing when no start-up
// work decodes it, or it was taken already: the caller then decodes it itself.
// GUI thread only.
std::optional<QImage> TakeStartUpPicture(const QString& jpegResource);
