#include "WindowGeometry.h"

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QWidget> // QWIDGETSIZE_MAX
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>

namespace {

constexpr std::uint32_t Most = 0x7fffffff;     // 2^31 - 1
constexpr std::uint32_t Minus256 = 0xffffff00; // -256 as the 32-bit values of a property

TEST(SaneFrameExtents, takesAFrameThatLeavesRoomForTheWindowAndNothingElse) {
    const QSize screen(1280, 1024);
    struct Row {
        const char* name;
        std::uint32_t left, right, top, bottom;
        QSize screen;
        std::optional<QMargins> frame;
    };
    // clang-format off
    const Row rows[] = {
        {"openbox's frame", 1, 1, 20, 5, screen, QMargins(1, 20, 1, 5)},
        {"no frame", 0, 0, 0, 0, screen, QMargins()},
        {"a title bar of a high-density screen", 8, 8, 111, 8, {3840, 2160},
         QMargins(8, 111, 8, 8)},
        {"sides of half the screen's width together", 320, 320, 0, 0, screen,
         QMargins(320, 0, 320, 0)},
        {"sides of half the screen's height together", 0, 0, 500, 12, screen,
         QMargins(0, 500, 0, 12)},
        {"one pixel more than half the width", 320, 321, 0, 0, screen, std::nullopt},
        {"a title bar of 4000 pixels", 0, 0, 4000, 0, screen, std::nullopt},
        {"2^31 - 1 on every side", Most, Most, Most, Most, screen, std::nullopt},
        {"-256 on every side", Minus256, Minus256, Minus256, Minus256, screen, std::nullopt},
        {"-1 on one side only", 0xffffffff, 0, 0, 0, screen, std::nullopt},
        {"two sides that wrap around 32 bits", 0x80000000, 0x80000000, 0, 0, screen,
         std::nullopt},
        {"any frame but none on a screen of no size", 1, 1, 20, 5, {0, 0}, std::nullopt},
        {"no frame on a screen of no size", 0, 0, 0, 0, {0, 0}, QMargins()},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SaneFrameExtents(row.left, row.right, row.top, row.bottom, row.screen),
                  row.frame);
    }
}

TEST(MaximumWindowSize, isTheContentOrTheVirtualScreenWhicheverIsLarger) {
    struct Row {
        const char* name;
        QSize content, virtualScreen, maximum;
    };
    // clang-format off
    const Row rows[] = {
        {"a screen larger than the content", {681, 473}, {1280, 1024}, {1280, 1024}},
        {"a screen smaller than the content", {681, 473}, {640, 480}, {681, 480}},
        {"two screens side by side", {681, 473}, {2560, 1024}, {2560, 1024}},
        {"at scale 2, in device-independent pixels", {681, 473}, {640, 512}, {681, 512}},
        {"no content and no screen yet", {0, 0}, {0, 0}, {1, 1}},
        {"never past Qt's largest widget", {1, 1}, {1 << 25, 100}, {QWIDGETSIZE_MAX, 100}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MaximumWindowSize(row.content, row.virtualScreen), row.maximum);
    }
}

TEST(WithinMaximum, cutsASizeGivenByTheWindowSystemToTheMaximumInDevicePixels) {
    struct Row {
        const char* name;
        QSize given, maximum;
        qreal scale;
        QSize kept;
    };
    // clang-format off
    const Row rows[] = {
        {"a size within the maximum stays", {681, 473}, {1280, 1024}, 1, {681, 473}},
        {"exactly the maximum stays", {1280, 1024}, {1280, 1024}, 1, {1280, 1024}},
        {"32767 x 32767 is cut to the maximum", {32767, 32767}, {1280, 1024}, 1, {1280, 1024}},
        {"only the side that is too long is cut", {500, 32767}, {1280, 1024}, 1, {500, 1024}},
        {"at scale 2 the maximum counts twice", {32767, 32767}, {640, 512}, 2, {1280, 1024}},
        {"at scale 1.5 to the nearest pixel", {32767, 32767}, {853, 683}, 1.5, {1280, 1025}},
        {"Qt's unset maximum cuts nothing", {32767, 32767}, {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX},
         2, {32767, 32767}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WithinMaximum(row.given, row.maximum, row.scale), row.kept);
    }
}

TEST(KeptSize, keepsAFixedSizeExactlyAndOtherwiseOnlyCutsToTheMaximum) {
    struct Row {
        const char* name;
        QSize given, minimum, maximum;
        qreal scale;
        QSize kept;
    };
    // clang-format off
    const Row rows[] = {
        {"a fixed size given smaller is kept", {500, 93}, {713, 93}, {713, 93}, 1, {713, 93}},
        {"a fixed size given larger is kept", {2000, 500}, {713, 93}, {713, 93}, 1, {713, 93}},
        {"a fixed size at scale 2 in device pixels", {500, 93}, {713, 93}, {713, 93}, 2,
         {1426, 186}},
        {"a resizable window given less than its minimum is let be", {300, 200}, {400, 300},
         {1280, 1024}, 1, {300, 200}},
        {"a resizable window is cut to its maximum", {32767, 32767}, {400, 300}, {1280, 1024}, 1,
         {1280, 1024}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KeptSize(row.given, row.minimum, row.maximum, row.scale), row.kept);
    }
}

TEST(FitWindow, putsTheWholeFrameInTheAvailableAreaAndShrinksOnlyWhereItIsLarger) {
    const QRect layout(304, 170, 681, 473);
    // openbox's frame: one pixel at the sides, a 20-pixel title bar, a 5-pixel bottom edge.
    const QMargins openbox(1, 20, 1, 5);
    struct Row {
        const char* name;
        QRect available;
        QMargins frame;
        QRect window;
        qreal scale;
        QRect client;
    };
    // clang-format off
    const Row rows[] = {
        {"a screen that holds the window keeps the frame at its place",
         {0, 0, 1280, 1024}, openbox, layout, 1, {305, 190, 681, 473}},
        {"640 x 480 shrinks the window and keeps the title bar on screen",
         {0, 0, 640, 480}, openbox, layout, 1, {1, 20, 638, 455}},
        {"800 x 600 moves the window in, bottom edge included",
         {0, 0, 800, 600}, openbox, layout, 1, {118, 122, 681, 473}},
        {"scale 2 keeps every side of the frame on screen",
         {0, 0, 1280, 1024}, openbox, layout, 2, {1, 36, 638, 473}},
        {"scale 3 takes the whole pixels that fit beside the frame",
         {0, 0, 1280, 1024}, openbox, layout, 3, {1, 7, 425, 332}},
        {"scale 3 without a frame never rounds 1280 / 3 up",
         {0, 0, 1280, 1024}, {}, layout, 3, {0, 0, 426, 341}},
        {"a screen exactly the frame's size holds it at its corner",
         {0, 0, 683, 498}, openbox, layout, 1, {1, 20, 681, 473}},
        {"a screen exactly the window's size, without a frame",
         {0, 0, 681, 473}, {}, layout, 1, {0, 0, 681, 473}},
        {"a frame of zero on 640 x 480",
         {0, 0, 640, 480}, {}, layout, 1, {0, 7, 640, 473}},
        {"an area below a panel keeps the title bar below it",
         {0, 24, 800, 576}, openbox, {304, 10, 681, 473}, 1, {118, 44, 681, 473}},
        {"a second screen at scale 2",
         {1280, 0, 1024, 768}, openbox, layout, 2, {641, 10, 510, 371}},
        {"beyond the right edge moves left",
         {0, 0, 800, 800}, {}, {304, 170, 685, 477}, 1, {115, 170, 685, 477}},
        {"beyond the bottom moves up",
         {0, 0, 1280, 800}, {}, {304, 400, 685, 477}, 1, {304, 323, 685, 477}},
        {"wider than the area shrinks to it",
         {0, 0, 640, 512}, {}, {304, 170, 685, 477}, 1, {0, 35, 640, 477}},
        {"larger both ways fills the area",
         {0, 0, 400, 300}, {}, {304, 170, 685, 477}, 1, {0, 0, 400, 300}},
        {"above and left of the area moves right and down",
         {0, 0, 800, 600}, {}, {-50, -20, 100, 100}, 1, {0, 0, 100, 100}},
        {"an area below a panel on a second screen",
         {1280, 24, 1024, 744}, {}, {304, 10, 685, 477}, 1, {1280, 24, 685, 477}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QRect client = FitWindow(row.available, row.frame, row.window, row.scale);
        EXPECT_EQ(client, row.client);
        const QRect outer =
            QRect(client.topLeft() * row.scale, client.size() * row.scale) + row.frame;
        EXPECT_TRUE(row.available.contains(outer)) << "the whole frame lies in the area";
    }
}

TEST(CentredClientPosition, centresTheWindowWithItsFrameOnTheAvailableArea) {
    const QMargins openbox(1, 20, 1, 5);
    struct Row {
        const char* name;
        QRect available;
        QMargins frame;
        QSize client;
        qreal scale;
        QPoint position;
    };
    const Row rows[] = {
        {"the title bar counts in the height",
         {0, 0, 1280, 1024},
         openbox,
         {300, 120},
         1,
         {490, 459}},
        {"a frame of zero", {0, 0, 1280, 1024}, {}, {300, 120}, 1, {490, 452}},
        {"at scale 2 to the nearest pixel", {0, 0, 1280, 1024}, openbox, {300, 120}, 2, {170, 200}},
        {"on an area below a panel", {0, 24, 800, 576}, {}, {200, 100}, 1, {300, 262}},
        {"a window larger than the area keeps its frame's corner in it",
         {0, 0, 640, 480},
         openbox,
         {700, 500},
         1,
         {1, 20}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CentredClientPosition(row.available, row.frame, row.client, row.scale),
                  row.position);
    }
}

} // namespace
