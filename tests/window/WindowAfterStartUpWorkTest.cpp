#include "StartUpWork.h"

#include "Image.h"
#include "JpegDecoder.h"
#include "Layout.h"
#include "WindowFixture.h"

#include <QImage>
#include <QPoint>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString Photograph = QString::fromLatin1(BackgroundPicture);

class WindowAfterStartUpWork : public WindowFixture {};

TEST_F(WindowAfterStartUpWork, drawsTheWorkersPhotographWholeInItsFirstFrame) {
    StartUpWork work(Photograph);
    work.WaitForFonts();
    // As main does: the picture handed to the form before it is first shown.
    folder_.Write("Lexiwoord.txt", OneWordList("kaas"));
    GameState = {};
    form_ = std::make_unique<TForm1>();
    form_->Achtergrond->SetPictureSource(TakeStartUpPicture);
    form_->show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    const QImage frame = form_->grab().toImage();
    EXPECT_FALSE(TakeStartUpPicture(Photograph)) << "the first paint took the worker's picture";
    const QImage decoded = DecodeJpegResource(Photograph);
    EXPECT_EQ(form_->Achtergrond->Picture(), decoded);
    // Corners and middle of the picture that no control covers.
    for (const QPoint at :
         {QPoint(0, 0), QPoint(680, 0), QPoint(5, 460), QPoint(680, 472), QPoint(340, 300)}) {
        SCOPED_TRACE(at.x() * 1000 + at.y());
        EXPECT_EQ(frame.pixelColor(at), decoded.pixelColor(at));
    }
}

} // namespace
