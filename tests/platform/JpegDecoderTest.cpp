#include "JpegDecoder.h"

#include <QImage>
#include <QString>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(JpegDecoder, reportsGarbageAsAnError) {
    const unsigned char garbage[] = {'n', 'o', 'p', 'e', 0, 1, 2, 3};
    EXPECT_THROW(DecodeJpeg(garbage, sizeof garbage), std::runtime_error);
}

TEST(JpegDecoder, decodesIntoTheFormatTheScreenDrawsWithoutConverting) {
    const QImage picture = DecodeJpegResource(QStringLiteral(":/assets/background.jpg"));
    ASSERT_EQ(picture.size(), QSize(960, 720));
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    // RGB32 holds 0xff in every pixel's top byte; a drawn copy keeps it.
    bool opaque = true;
    for (int y = 0; y < picture.height() && opaque; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width() && opaque; ++x)
            opaque = qAlpha(row[x]) == 255;
    }
    EXPECT_TRUE(opaque);
}

} // namespace
