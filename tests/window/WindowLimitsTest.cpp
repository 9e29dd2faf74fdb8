#include "WindowGeometry.h"

#include <QWidget>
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

} // namespace
