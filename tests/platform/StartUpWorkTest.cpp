#include "StartUpWork.h"

#include "Image.h"
#include "JpegDecoder.h"

#include "TempFolder.h"

#include <QApplication>
#include <QFont>
#include <QResource>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The photograph that the game's window shows, a resource of this binary.
const QString Photograph = QStringLiteral(":/assets/background.jpg");

TEST(StartUpWork, handsThePictureControlWhatItsWorkerDecoded) {
    struct Row {
        const char* name;
        QString resource;
        bool exists;
        QSize size; // 0 x 0: the control stays without a picture
    };
    const Row rows[] = {
        {"the photograph", Photograph, true, QSize(960, 720)},
        {"bytes that are no JPEG", QStringLiteral(":/fixtures/garbage.bin"), true, QSize(0, 0)},
        {"no such resource", QStringLiteral(":/assets/nothing.jpg"), false, QSize(0, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(QResource(row.resource).isValid(), row.exists);
        StartUpWork work(row.resource);
        work.WaitForFonts();
        TImage image(nullptr);
        image.SetJpegResource(row.resource);
        image.SetPictureSource(TakeStartUpPicture);
        EXPECT_EQ(image.Picture().size(), row.size);
        EXPECT_FALSE(TakeStartUpPicture(row.resource)) << "the control has taken it";
    }
}

TEST(StartUpWork, givesItsPictureOnlyForItsOwnResourceAndOnlyOnce) {
    StartUpWork work(Photograph);
    EXPECT_FALSE(TakeStartUpPicture(QStringLiteral(":/assets/other.jpg")));
    const std::optional<QImage> picture = TakeStartUpPicture(Photograph);
    ASSERT_TRUE(picture);
    EXPECT_EQ(*picture, DecodeJpegResource(Photograph)) << "the same pixels as on this thread";
    EXPECT_FALSE(TakeStartUpPicture(Photograph));
}

TEST(StartUpWork, isForgottenOnceItEnds) {
    { StartUpWork work(Photograph); }
    EXPECT_FALSE(TakeStartUpPicture(Photograph));
}

TEST(StartUpWork, givesTheDesktopsLookWithoutWaitingOnASettingsFileThatNeverEnds) {
    const TempFolder folder;
    const std::filesystem::path config = folder.path() / "config";
    const std::filesystem::path file = config / "gtk-3.0/settings.ini";
    // No session bus: the portal gives nothing.
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            "unix:path=" + QByteArray::fromStdString((folder.path() / "no-bus").string()));
    struct Row {
        const char* name;
        std::function<void()> setUp;
        QString family;
    };
    const Row rows[] = {
        {"a settings file",
         [&] { std::ofstream(file) << "[Settings]\ngtk-font-name = DejaVu Serif 13\n"; },
         QStringLiteral("DejaVu Serif")},
        {"a FIFO that no one writes", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         QStringLiteral("Sans")},
        {"a file of 2 GB",
         [&] {
             std::ofstream(file) << "[Settings]\ngtk-font-name = DejaVu Serif 13\n";
             ASSERT_EQ(::truncate(file.c_str(), off_t{2000} * 1000 * 1000), 0);
         },
         QStringLiteral("DejaVu Serif")},
    };
    const QFont font = QApplication::font();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove_all(config);
        std::filesystem::create_directories(file.parent_path());
        row.setUp();
        // A worker stuck in the FIFO's open would hold the start for good: after 10 s a
        // writer lets it go on, and the row fails.
        std::atomic<bool> done{false}, released{false};
        std::thread release([&] {
            for (int waited = 0; !done; ++waited) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                if (waited >= 1000 && !done) {
                    released = true;
                    ::close(::open(file.c_str(), O_WRONLY | O_NONBLOCK));
                }
            }
        });
        {
            StartUpWork work(
                Photograph, DesktopPlaces{.gtkTheme = QString(),
                                          .configDirs = {QString::fromStdString(config.string())}});
            work.WaitForFonts();
            work.ApplyDesktopLook();
        }
        done = true;
        release.join();
        EXPECT_FALSE(released) << "the start waited on the settings file";
        EXPECT_EQ(QApplication::font().family(), row.family);
        QApplication::setFont(font);
    }
}

} // namespace
