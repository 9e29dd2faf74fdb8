#include "BoxFitsItsText.h"
#include "Form.h"
#include "MessageBox.h"
#include "MessageBoxes.h"
#include "WindowFixture.h"
#include "WindowGeometry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A style that puts icons on the standard dialog buttons, as some desktop themes do.
class IconButtonsStyle : public QProxyStyle {
public:
    // The proxy takes ownership of the fusion style it wraps.
    IconButtonsStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// Holds the icon style for one scope. QApplication owns its style and deletes the old one when a
// new one is set, so the name is kept here, not the pointer, and the destructor builds a fresh
// style from it.
class WithIconButtonsStyle {
public:
    WithIconButtonsStyle() : previous_(QApplication::style()->name()) {
        QApplication::setStyle(new IconButtonsStyle);
    }
    // A copy would set the previous style a second time, and too early if it died first.
    WithIconButtonsStyle(const WithIconButtonsStyle&) = delete;
    WithIconButtonsStyle& operator=(const WithIconButtonsStyle&) = delete;
    ~WithIconButtonsStyle() { QApplication::setStyle(QStyleFactory::create(previous_)); }

private:
    QString previous_;
};

// Filled in while a box is open and checked after it has closed, when the box's widgets can no
// longer be asked. The defaults describe a box without buttons.
struct BoxLook {
    int buttons = 0;
    // In pixels, negative when the button stands left of the centre.
    int buttonCentreFromBoxCentre = 0;
    bool buttonHasIcon = false;
    QPoint boxCentreFromScreenCentre;
};

TEST(MessageBoxLook, theOneButtonStandsCentredWithItsCaptionOnlyInABoxCentredOnTheScreen) {
    struct Row {
        const char* name;
        std::function<void()> show;
    };
    const Row rows[] = {
        {"information with OK", [] { ShowInformationBox("Hallo", InformationButton::Ok); }},
        {"information with Yes",
         [] {
             ShowInformationBox("Jammer! Een heel wat langere tekst dan de knop.",
                                InformationButton::Yes);
         }},
        {"error box", [] { ShowErrorBox("Spel", "File not found."); }},
    };
    // Set before the first box opens and kept through all rows, so a box that leaves icons to the
    // style would show one.
    const WithIconButtonsStyle iconButtons;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BoxLook look;
        const auto seen = WithBoxes(row.show, [&](QMessageBox& box) {
            const QList<QAbstractButton*> buttons = box.buttons();
            look.buttons = static_cast<int>(buttons.size());
            if (!buttons.empty()) {
                QAbstractButton* button = buttons.front();
                // A button's own position is relative to its parent inside the box, so it is
                // mapped to the box before the centres are compared.
                const QRect onBox(button->mapTo(&box, QPoint(0, 0)), button->size());
                look.buttonCentreFromBoxCentre = onBox.center().x() - box.rect().center().x();
                look.buttonHasIcon = !button->icon().isNull();
            }
            const QRect screen = box.screen()->availableGeometry();
            look.boxCentreFromScreenCentre = box.frameGeometry().center() - screen.center();
            // Closes the box, so every measurement has to come before it.
            PressKey(Qt::Key_Return)(box);
        });
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(look.buttons, 1);
        // One pixel of play covers odd differences in width. A 75-pixel button in a 300-pixel box
        // has margins of 112 and 113, and its centre falls on 149 or 150 depending on the side
        // that gets the extra pixel, against 149 for the box.
        EXPECT_LE(std::abs(look.buttonCentreFromBoxCentre), 1);
        EXPECT_FALSE(look.buttonHasIcon);
        // The Manhattan length adds both distances, so the box may be one pixel off each way.
        EXPECT_LE(look.boxCentreFromScreenCentre.manhattanLength(), 2);
    }
}

// Compares the label inside each box with the same text measured by the label's own font, so the
// expectations hold for whatever font the desktop uses.
TEST(MessageBoxLook, wrapsALongTextAtHalfTheScreenWidthAndKeepsAShortOneSmall) {
    const QString rules = QStringLiteral(
        "Klik op een letter om te raden welke letters er in het woord staan. Elke goede "
        "letter levert tien punten op voor elke plaats waar hij staat, en een letter die "
        "nergens in het woord staat telt als een fout. Bij zes fouten begint het volgende "
        "woord, en ook een heel geraden woord geeft een nieuw woord.");
    struct Row {
        const char* name;
        std::function<void()> show;
        bool wraps;
    };
    const Row rows[] = {
        {"the rules fill lines up to the wrap width",
         [&] { ShowInformationBox(rules, InformationButton::Ok); }, true},
        {"a short message keeps its box small",
         [] { ShowInformationBox("Goed geraden!", InformationButton::Ok); }, false},
        {"a short error keeps its box small", [] { ShowErrorBox("Spel", "File not found."); },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int wrap = 0, labelWidth = 0, boxWidth = 0, usedWidth = 0, longestWord = 0;
        bool allShown = false;
        const auto seen = WithBoxes(row.show, [&](QMessageBox& box) {
            // This is the object name Qt gives the label that holds a message box's text.
            const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            // Taken from the full screen width, not from the area that panels leave free.
            wrap = WrapWidth(box.screen()->geometry().width());
            labelWidth = label->width();
            boxWidth = box.width();
            const QFontMetrics metrics(label->font());
            // Lays the text out at the wrap width. The height of 100000 is only there so that it
            // never limits the result.
            const QRect used =
                metrics.boundingRect(QRect(0, 0, wrap, 100000), Qt::TextWordWrap, label->text());
            usedWidth = used.width();
            // A line breaks only when the next word no longer fits, so the room left at its end is
            // less than the longest word with its space. With a wrap of 640 and a longest word of
            // 80, the widest line must pass 560.
            for (const QString& word : label->text().split(u' '))
                longestWord = std::max(longestWord, metrics.horizontalAdvance(word + u' '));
            // A wrapped text needs the height of all its lines, a short one that of a single line.
            // The label must also lie wholly inside the box, or part of it would be cut off.
            allShown = label->height() >= (row.wraps ? used.height() : metrics.height()) &&
                       box.rect().contains(QRect(label->mapTo(&box, QPoint(0, 0)), label->size()));
            PressKey(Qt::Key_Return)(box);
        });
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_TRUE(allShown) << "the box shows the whole text";
        if (row.wraps) {
            EXPECT_EQ(labelWidth, wrap);
            EXPECT_GT(usedWidth, wrap - longestWord) << "the lines fill the width";
        } else {
            EXPECT_LT(labelWidth, wrap / 2);
            EXPECT_LT(boxWidth, wrap);
        }
    }
}

class SeamWindow : public WindowFixture {
protected:
    QScrollArea* Scroller() const { return form_->findChild<QScrollArea*>(); }
    // Shrinks the window so that both scroll bars show, scrolled to the letters.
    void ShrinkAndScrollToTheLetters() {
        form_->resize(320, 240);
        QCoreApplication::processEvents();
        ScrollTo(QPoint(200, 100));
    }
    void ScrollTo(QPoint position) {
        Scroller()->horizontalScrollBar()->setValue(position.x());
        Scroller()->verticalScrollBar()->setValue(position.y());
    }
    QPoint ScrollPosition() const {
        return {Scroller()->horizontalScrollBar()->value(),
                Scroller()->verticalScrollBar()->value()};
    }
};

// A scroll area acts on the paging and arrow keys that its child widgets pass on, so a button that
// ignores them would make the window scroll.
TEST_F(SeamWindow, pageAndArrowKeysOnAButtonLeaveTheScrollPositionAlone) {
    StartWith("kaas");
    ShrinkAndScrollToTheLetters();
    ASSERT_TRUE(Scroller()->verticalScrollBar()->isVisible());
    // Plays the K and also gives ButtonK the focus, from which the rows below start.
    Click(form_->ButtonK);
    const QPoint before = ScrollPosition();
    // Shows that the position was within the range of the scroll bars and that the click didn't
    // move it.
    ASSERT_EQ(before, QPoint(200, 100));
    struct Row {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* focus;
    };
    // The order matters, because the focus carries over from row to row. The paging keys leave it
    // on ButtonK, then each arrow that moves it to ButtonL is followed by one that brings it back.
    const Row rows[] = {
        {"PageDown", Qt::Key_PageDown, Qt::NoModifier, "ButtonK"},
        {"PageUp", Qt::Key_PageUp, Qt::NoModifier, "ButtonK"},
        {"End", Qt::Key_End, Qt::NoModifier, "ButtonK"},
        {"Home", Qt::Key_Home, Qt::NoModifier, "ButtonK"},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, "ButtonK"},
        {"Ctrl+PageDown", Qt::Key_PageDown, Qt::ControlModifier, "ButtonK"},
        {"Shift+PageDown", Qt::Key_PageDown, Qt::ShiftModifier, "ButtonK"},
        {"Right moves the focus on", Qt::Key_Right, Qt::NoModifier, "ButtonL"},
        {"Left moves it back", Qt::Key_Left, Qt::NoModifier, "ButtonK"},
        {"Down moves it on", Qt::Key_Down, Qt::NoModifier, "ButtonL"},
        {"Up moves it back", Qt::Key_Up, Qt::NoModifier, "ButtonK"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Key(row.key, row.modifiers);
        EXPECT_EQ(ScrollPosition(), before);
        EXPECT_EQ(FocusName(), row.focus);
    }
}

TEST_F(SeamWindow, focusMovedToAControlOutOfViewScrollsItJustIntoView) {
    StartWith("kaas");
    form_->resize(320, 240);
    QCoreApplication::processEvents();
    ScrollTo(QPoint(0, 0));
    // The focus walks back from here: Left takes it from ButtonA to AantalFouten, and Shift+Tab
    // from there to ButtonSpelregels, which lies below the small view.
    Click(form_->ButtonA);
    Key(Qt::Key_Left);
    ASSERT_EQ(FocusName(), "AantalFouten");
    EXPECT_EQ(ScrollPosition(), QPoint(0, 0)) << "a control in view scrolls nothing";
    // Qt reports Shift+Tab as its own key, Backtab, with Shift still held.
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(FocusName(), "ButtonSpelregels");
    QWidget* viewport = Scroller()->viewport();
    const QRect shown(form_->ButtonSpelregels->mapTo(viewport, QPoint(0, 0)),
                      form_->ButtonSpelregels->size());
    EXPECT_TRUE(viewport->rect().contains(shown));
    // Equal bottom edges mean that the last pixel row of the button is the last one shown.
    // Scrolling further would leave a gap below it.
    EXPECT_EQ(shown.bottom(), viewport->rect().bottom()) << "scrolled no further than needed";
}

TEST_F(SeamWindow, wordBoxKeysFollowTheKeyboardTable) {
    StartWith("kaas");
    Click(form_->TeRadenWoord);
    ShrinkAndScrollToTheLetters();
    // Every row must leave the view here, though the word box has the focus.
    const QPoint scrolled = ScrollPosition();
    struct Row {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        int cursor;
        const char* selected;
    };
    // Each row starts from the mask with the insertion point after its second dot.
    const Row rows[] = {
        {"Up moves the insertion point left", Qt::Key_Up, Qt::NoModifier, "....", 1, ""},
        {"Down moves it right", Qt::Key_Down, Qt::NoModifier, "....", 3, ""},
        {"Shift+Up selects as Shift+Left does", Qt::Key_Up, Qt::ShiftModifier, "....", 1, "."},
        {"Shift+Down selects as Shift+Right does", Qt::Key_Down, Qt::ShiftModifier, "....", 3, "."},
        {"K types k", Qt::Key_K, Qt::NoModifier, "..k..", 3, ""},
        {"Alt+K types nothing", Qt::Key_K, Qt::AltModifier, "....", 2, ""},
        {"Alt+Shift+K types nothing", Qt::Key_K, Qt::AltModifier | Qt::ShiftModifier, "....", 2,
         ""},
        {"Alt+5 types nothing", Qt::Key_5, Qt::AltModifier, "....", 2, ""},
        {"Space types a space", Qt::Key_Space, Qt::NoModifier, ".. ..", 3, ""},
        {"Enter does nothing", Qt::Key_Return, Qt::NoModifier, "....", 2, ""},
        {"keypad Enter does nothing", Qt::Key_Enter, Qt::KeypadModifier, "....", 2, ""},
        {"Escape does nothing", Qt::Key_Escape, Qt::NoModifier, "....", 2, ""},
        {"F1 does nothing", Qt::Key_F1, Qt::NoModifier, "....", 2, ""},
        {"PageDown does nothing", Qt::Key_PageDown, Qt::NoModifier, "....", 2, ""},
    };
    // The text and the insertion point are set anew for each row, so rows don't depend on each
    // other. From position 2, Shift+Up ends at 1 with the second dot selected, and K gives "..k.."
    // with the insertion point at 3.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        form_->TeRadenWoord->SetTextBytes("....");
        form_->TeRadenWoord->setCursorPosition(2);
        // PressKey would close a box if a key did open one, so the test fails on the next line and
        // doesn't hang.
        const auto seen = WithBoxes([&] { Key(row.key, row.modifiers); }, PressKey(Qt::Key_Return));
        EXPECT_TRUE(seen.empty());
        EXPECT_EQ(Word(), row.text);
        EXPECT_EQ(form_->TeRadenWoord->cursorPosition(), row.cursor);
        EXPECT_EQ(form_->TeRadenWoord->selectedText(), row.selected);
        EXPECT_EQ(FocusName(), "TeRadenWoord");
        EXPECT_EQ(ScrollPosition(), scrolled);
        // Typing in the word box is not a guess, so even the K, which is in the word, brings
        // neither points nor a fault.
        EXPECT_EQ(Score(), "");
        EXPECT_EQ(GameState.FaultCount, 0);
    }
}

TEST_F(SeamWindow, controlsKeepTheApplicationPaletteAndTheBoxesTheirPurpleText) {
    StartWith("kaas");
    // The Text role is left out because the edit boxes have their own colour for it, checked
    // separately below.
    const QPalette::ColorRole roles[] = {
        QPalette::Window, QPalette::Button,    QPalette::WindowText, QPalette::ButtonText,
        QPalette::Base,   QPalette::Highlight, QPalette::Light,      QPalette::Dark};
    int checked = 0;
    for (QWidget* control : form_->Client()->findChildren<QWidget*>()) {
        // The search also finds widgets such as the viewport and the scroll bars, which are
        // neither edit boxes nor game buttons and are skipped.
        const bool edit = dynamic_cast<TEdit*>(control) != nullptr;
        if (!edit && !dynamic_cast<TButton*>(control))
            continue;
        SCOPED_TRACE(control->objectName().toStdString());
        ++checked;
        // Asked for this control, since Qt can hold a different palette for each widget class.
        const QPalette application = QApplication::palette(control);
        for (QPalette::ColorRole role : roles)
            EXPECT_EQ(control->palette().color(role), application.color(role)) << role;
        if (edit) {
            EXPECT_EQ(control->palette().color(QPalette::Text), QColor(128, 0, 128));
        }
    }
    // Without the count, a search that found nothing would pass.
    EXPECT_EQ(checked, 30);
}

TEST_F(SeamWindow, theFocusedButtonShowsAHighlightFrameAllRound) {
    StartWith("kaas");
    ASSERT_EQ(FocusName(), "ButtonA");
    const QColor highlight = form_->ButtonA->palette().color(QPalette::Highlight);
    struct Row {
        const char* name;
        TButton* button;
        bool framed;
    };
    const Row rows[] = {
        {"ButtonA, focused", form_->ButtonA, true},
        {"ButtonB, not focused", form_->ButtonB, false},
        {"ButtonSpelregels, not focused", form_->ButtonSpelregels, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QImage shot = row.button->grab().toImage();
        // The size is read from the image, whose pixels can outnumber the button's on a scaled
        // screen.
        const int w = shot.width(), h = shot.height();
        // The middle of each side, on the outer two pixels.
        const QPoint edges[] = {{w / 2, 0},     {w / 2, 1},     {0, h / 2},     {1, h / 2},
                                {w - 1, h / 2}, {w - 2, h / 2}, {w / 2, h - 1}, {w / 2, h - 2}};
        // The comparison with framed works both ways: all eight points must have the highlight
        // colour on the focused button, and none of them on the others.
        for (QPoint edge : edges)
            EXPECT_EQ(shot.pixelColor(edge) == highlight, row.framed)
                << edge.x() << "," << edge.y();
    }
}

TEST_F(SeamWindow, windowCanBeMadeAsSmallAsTheWindowSystemAllows) {
    StartWith("kaas");
    EXPECT_EQ(form_->minimumSize(), QSize(0, 0));
    // The native window holds its own minimum, which is the one the window system goes by, so it
    // is checked besides the widget's.
    EXPECT_EQ(form_->windowHandle()->minimumSize(), QSize(0, 0));
    form_->resize(1, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(form_->size(), QSize(1, 1));
    EXPECT_EQ(Scroller()->size(), QSize(1, 1));
    // Growing again shows that the scroll area was not left at one pixel.
    form_->resize(400, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(Scroller()->size(), QSize(400, 300)) << "the scroll area follows the window";
}

TEST_F(SeamWindow, focusByKeyShowsTheWholeControlAndAClickScrollsNothing) {
    StartWith("kaas");
    form_->resize(400, 200);
    QCoreApplication::processEvents();
    QWidget* viewport = Scroller()->viewport();
    // Rows that rely on a control being cut at the bottom need a view no higher than this.
    ASSERT_LT(viewport->height(), 201) << "ButtonH's bottom edge lies below the view";
    struct Row {
        const char* name;
        QPoint scrolled;
        QWidget* from;
        int key;
        Qt::KeyboardModifiers modifiers;
        QWidget* to;
    };
    // Each row sets its own scroll position and starting focus, so the rows don't build on each
    // other.
    const Row rows[] = {
        {"Tab onto an edit box cut at the left",
         {250, 0},
         form_->Scorebox,
         Qt::Key_Tab,
         Qt::NoModifier,
         form_->TeRadenWoord},
        {"Shift+Tab onto an edit box cut at the top",
         {150, 110},
         form_->ButtonSpelregels,
         Qt::Key_Backtab,
         Qt::ShiftModifier,
         form_->TeRadenWoord},
        {"Tab onto an edit box wholly to the right",
         {0, 0},
         form_->ButtonZ,
         Qt::Key_Tab,
         Qt::NoModifier,
         form_->Scorebox},
        {"Left onto an edit box wholly to the left",
         {250, 0},
         form_->ButtonA,
         Qt::Key_Left,
         Qt::NoModifier,
         form_->AantalFouten},
        {"Right onto a button cut at the bottom",
         {0, 0},
         form_->ButtonG,
         Qt::Key_Right,
         Qt::NoModifier,
         form_->ButtonH},
        {"Tab onto a button cut at the left",
         {260, 0},
         form_->AantalFouten,
         Qt::Key_Tab,
         Qt::NoModifier,
         form_->ButtonA},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScrollTo(row.scrolled);
        row.from->setFocus();
        // Giving the focus from code must not scroll, or the row would start from another position
        // than the one it names.
        ASSERT_EQ(ScrollPosition(), row.scrolled);
        const QRect before(row.to->mapTo(viewport, QPoint(0, 0)), row.to->size());
        // Guards the row itself: if the target were already in view, the check after the key would
        // prove nothing.
        ASSERT_FALSE(viewport->rect().contains(before)) << "starts out of view";
        Key(row.key, row.modifiers);
        ASSERT_EQ(QApplication::focusWidget(), row.to);
        const QRect shown(row.to->mapTo(viewport, QPoint(0, 0)), row.to->size());
        EXPECT_TRUE(viewport->rect().contains(shown));
    }
    ScrollTo({250, 0});
    // The point is chosen in the view and mapped into the box, because the box's left part is
    // scrolled out and a click there would miss what the player can see.
    const QPoint inView = form_->TeRadenWoord->mapFrom(viewport, QPoint(20, 100));
    QTest::mouseClick(form_->TeRadenWoord, Qt::LeftButton, Qt::NoModifier, inView);
    EXPECT_EQ(QApplication::focusWidget(), form_->TeRadenWoord);
    // A click lands on something already visible. Scrolling then would pull the box away under the
    // mouse.
    EXPECT_EQ(ScrollPosition(), QPoint(250, 0)) << "a click on a box cut at the left";
}

} // namespace
