/*
 * Checks that a picture decoded ahead by StartUpWork reaches the first taker unchanged, once, and
 * only while the work object lives. The image control and TakeStartUpPicture draw on the same
 * stored result, so a test can see that the control used it by finding nothing left to take.
 */
#include "StartUpWork.h"
#include "FormLayout.h"
#include "Image.h"
#include "JpegDecoder.h"
#include "WindowFixture.h"

#include <QResource>
#include <gtest/gtest.h>
#include <optional>

namespace {

const QString Photograph = QString::fromLatin1(BackgroundPicture);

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
        // Confirms the row's premise first: a mistyped fixture path would otherwise also end
        // without a picture and pass.
        ASSERT_EQ(QResource(row.resource).isValid(), row.exists);
        StartUpWork work(row.resource);
        work.WaitForFonts();
        TImage image(nullptr);
        image.SetJpegResource(row.resource);
        EXPECT_EQ(image.Picture().size(), row.size);
        EXPECT_FALSE(TakeStartUpPicture(row.resource)) << "the control has taken it";
    }
}

TEST(StartUpWork, givesItsPictureOnlyForItsOwnResourceAndOnlyOnce) {
    StartUpWork work(Photograph);
    EXPECT_FALSE(TakeStartUpPicture(QStringLiteral(":/assets/other.jpg")));
    const std::optional<QImage> picture = TakeStartUpPicture(Photograph);
    ASSERT_TRUE(picture);
    // QImage equality compares the pixel contents, so a separately decoded image can serve as the
    // reference.
    EXPECT_EQ(*picture, DecodeJpegResource(Photograph)) << "the same pixels as on this thread";
    EXPECT_FALSE(TakeStartUpPicture(Photograph));
}

TEST(StartUpWork, isForgottenOnceItEnds) {
    { StartUpWork work(Photograph); }
    // The inner block has already destroyed the work object here.
    EXPECT_FALSE(TakeStartUpPicture(Photograph));
}

class WindowAfterStartUpWork : public WindowFixture {};

TEST_F(WindowAfterStartUpWork, drawsTheWorkersPhotographWholeInItsFirstFrame) {
    // The work must exist before the window is built and painted, or there would be no picture to
    // take.
    StartUpWork work(Photograph);
    work.WaitForFonts();
    StartWith("kaas");
    const QImage frame = form_->grab().toImage();
    EXPECT_FALSE(TakeStartUpPicture(Photograph)) << "the first paint took the worker's picture";
    const QImage decoded = DecodeJpegResource(Photograph);
    EXPECT_EQ(form_->Achtergrond->Picture(), decoded);
    // Corners and middle of the picture that no control covers.
    for (const QPoint at :
         {QPoint(0, 0), QPoint(680, 0), QPoint(5, 460), QPoint(680, 472), QPoint(340, 300)}) {
        // Packs the point into one number for the failure text: (680, 472) reads as 680472.
        SCOPED_TRACE(at.x() * 1000 + at.y());
        EXPECT_EQ(frame.pixelColor(at), decoded.pixelColor(at));
    }
}

} // namespace
