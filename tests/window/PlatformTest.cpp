#include "Application.h"
#include "Button.h"
#include "Edit.h"
#include "Form.h"
#include "Handlers.h"
#include "Image.h"
#include "JpegDecoder.h"
#include "MessageBox.h"
#include "MessageBoxes.h"

#include <QTest>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace {

TEST(EditBoxText, everyByteReadsBackUnchanged) {
    TEdit edit(nullptr);
    std::string all;
    // An int counter, because an unsigned char could never reach 256 and the loop would not end.
    // Byte 0 is left out, so the text holds 255 bytes.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    edit.SetTextBytes(all);
    EXPECT_EQ(edit.TextBytes(), all);
    EXPECT_EQ(edit.cursorPosition(), 0) << "a written text shows from its first character";
}

TEST(EditBoxText, hasNoLengthLimit) {
    TEdit edit(nullptr);
    // 1,048,576 characters, far beyond 32767, the length at which a QLineEdit cuts its text by
    // default.
    const QString pasted(1 << 20, u'x');
    edit.insert(pasted);
    EXPECT_EQ(edit.TextBytes().size(), std::size_t{1} << 20);
}

struct Dismissal {
    const char* name;
    InformationButton button;
    Answer answer;
};

TEST(InformationBox, isDismissedTheWaysAPlayerExpects) {
    const Dismissal rows[] = {
        {"ok by Enter", InformationButton::Ok, PressKey(Qt::Key_Return)},
        {"ok by Escape", InformationButton::Ok, PressKey(Qt::Key_Escape)},
        {"ok by a click", InformationButton::Ok, ClickTheButton()},
        {"ok by the close box", InformationButton::Ok, UseTheCloseBox()},
        {"yes by Enter", InformationButton::Yes, PressKey(Qt::Key_Return)},
        {"yes by Y", InformationButton::Yes, PressKey(Qt::Key_Y)},
        {"yes by Alt+Y", InformationButton::Yes, PressKey(Qt::Key_Y, Qt::AltModifier)},
        {"yes by a click", InformationButton::Yes, ClickTheButton()},
        {"yes by the close box", InformationButton::Yes, UseTheCloseBox()},
    };
    for (const Dismissal& row : rows) {
        SCOPED_TRACE(row.name);
        // The call returns after the row's answer has closed the box. An answer that fails to
        // close it is reported by the watcher after three seconds, so a wrong row cannot hang the
        // test.
        const auto seen = WithBoxes([&] { ShowInformationBox("Hallo", row.button); }, row.answer);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].title, "Information");
        EXPECT_EQ(seen[0].text, "Hallo");
        EXPECT_EQ(seen[0].icon, QMessageBox::Information);
        // The ampersand belongs to the button's text: it marks Y as the shortcut letter, which the
        // Alt+Y row relies on.
        EXPECT_EQ(seen[0].buttons,
                  QStringList{row.button == InformationButton::Ok ? "OK" : "&Yes"});
    }
}

TEST(InformationBox, yesBoxIgnoresEscape) {
    bool openAfterEscape = false;
    WithBoxes([] { ShowInformationBox("Jammer", InformationButton::Yes); },
              [&](QMessageBox& box) {
                  QTest::keyClick(box.windowHandle(), Qt::Key_Escape);
                  // Gives a close that is still queued the chance to happen before visibility is
                  // read. The Return that follows is what really ends the box.
                  QCoreApplication::processEvents();
                  openAfterEscape = box.isVisible();
                  QTest::keyClick(box.windowHandle(), Qt::Key_Return);
              });
    EXPECT_TRUE(openAfterEscape);
}

TEST(ErrorBox, hasTheTitleTheCriticalIconAndOneOkButton) {
    const auto seen = WithBoxes([] { ShowErrorBox("Spel", "Kapot."); }, PressKey(Qt::Key_Return));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Spel");
    EXPECT_EQ(seen[0].text, "Kapot.");
    EXPECT_EQ(seen[0].icon, QMessageBox::Critical);
    EXPECT_EQ(seen[0].buttons, QStringList{"OK"});
}

TEST(Application, errorEscapingAHandlerIsShownAndTheLoopGoesOn) {
    TButton button(nullptr);
    int clicks = 0;
    button.OnClick = [&] {
        ++clicks;
        throw std::runtime_error("Mis");
    };
    button.show();
    // The second round proves that the first error left the button and the event handling working.
    for (int round = 0; round < 2; ++round) {
        const auto seen = WithBoxes([&] { QTest::mouseClick(&button, Qt::LeftButton); },
                                    PressKey(Qt::Key_Return));
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].title, Application->Title);
        EXPECT_EQ(seen[0].text, "Mis.");
    }
    EXPECT_EQ(clicks, 2);
}

TEST(Application, errorEscapingAHandlerIsShownByItsMessage) {
    struct Row {
        const char* name;
        std::function<void()> fail;
        QString shown;
    };
    // The last row throws an int, which no handler for std::exception catches, so it needs a
    // fallback text. The allocation row expects a fixed text instead of what() from the library.
    const Row rows[] = {
        {"a message gets its dot", [] { throw std::runtime_error("Mis"); }, "Mis."},
        {"a failed allocation", [] { throw std::bad_alloc(); }, "Out of memory."},
        {"an error of no known kind", [] { throw 42; }, "Unknown error."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto seen = WithBoxes([&] { RunHandler(row.fail); }, PressKey(Qt::Key_Return));
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].title, Application->Title);
        EXPECT_EQ(seen[0].text, row.shown);
        EXPECT_EQ(seen[0].icon, QMessageBox::Critical);
    }
}

TEST(Image, withoutAPictureShowsTheFormsColour) {
    TForm form;
    form.SetColor(QColor(128, 0, 128));
    form.resize(100, 100);
    TImage image(form.Client());
    // Data that cannot be decoded must leave the picture null without an exception reaching the
    // caller. The image covers the whole form, so the pixel in the middle would betray anything it
    // painted.
    image.SetJpegResource(QStringLiteral(":/fixtures/garbage.bin"));
    image.setGeometry(0, 0, 100, 100);
    const QImage shot = form.grab().toImage();
    EXPECT_TRUE(image.Picture().isNull());
    EXPECT_EQ(shot.pixelColor(50, 50), QColor(128, 0, 128));
}

TEST(JpegDecoder, decodesIntoTheFormatTheScreenDrawsWithoutConverting) {
    const QImage picture = DecodeJpegResource(QStringLiteral(":/assets/background.jpg"));
    ASSERT_EQ(picture.size(), QSize(960, 720));
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    // RGB32 holds 0xff in every pixel's top byte; a drawn copy keeps it.
    bool opaque = true;
    for (int y = 0; y < picture.height() && opaque; ++y) {
        // Fetched for each line, because a QImage may pad its lines; constScanLine also avoids the
        // copy that scanLine could make of shared data.
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width() && opaque; ++x)
            opaque = qAlpha(row[x]) == 255;
    }
    EXPECT_TRUE(opaque);
}

} // namespace
