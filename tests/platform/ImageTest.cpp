#include "Image.h"

#include "Form.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(Image, withoutAPictureShowsTheFormsColour) {
    TForm form;
    form.SetColor(QColor(128, 0, 128));
    form.resize(100, 100);
    TImage image(form.Client());
    image.SetJpegResource(QStringLiteral(":/fixtures/garbage.bin"));
    image.setGeometry(0, 0, 100, 100);
    const QImage shot = form.grab().toImage();
    EXPECT_TRUE(image.Picture().isNull());
    EXPECT_EQ(shot.pixelColor(50, 50), QColor(128, 0, 128));
}

} // namespace
