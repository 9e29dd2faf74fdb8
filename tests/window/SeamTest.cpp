#include "ErrorBox.h"
#include "Form.h"
#include "InformationBox.h"
#include "MessageBoxes.h"
#include "WindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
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
    IconButtonsStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

class WithIconButtonsStyle {
public:
    WithIconButtonsStyle() : previous_(QApplication::style()->name()) {
        QApplication::setStyle(new IconButtonsStyle);
    }
    WithIconButtonsStyle(const WithIconButtonsStyle&) = delete;
    WithIconButtonsStyle& operator=(const WithIconButtonsStyle&) = delete;
    ~WithIconButtonsStyle() { QApplication::setStyle(QStyleFactory::create(previous_)); }

private:
    QString previous_;
};

struct BoxLook {
    int buttons = 0;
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
    const WithIconButtonsStyle iconButtons;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BoxLook look;
        const auto seen = WithBoxes(row.show, [&](QMessageBox& box) {
            const QList<QAbstractButton*> buttons = box.buttons();
            look.buttons = static_cast<int>(buttons.size());
            if (!buttons.empty()) {
                QAbstractButton* button = buttons.front();
                const QRect onBox(button->mapTo(&box, QPoint(0, 0)), button->size());
                look.buttonCentreFromBoxCentre = onBox.center().x() - box.rect().center().x();
                look.buttonHasIcon = !button->icon().isNull();
            }
            const QRect screen = box.screen()->availableGeometry();
            look.boxCentreFromScreenCentre = box.frameGeometry().center() - screen.center();
            PressKey(Qt::Key_Return)(box);
        });
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(look.buttons, 1);
        EXPECT_LE(std::abs(look.buttonCentreFromBoxCentre), 1);
        EXPECT_FALSE(look.buttonHasIcon);
        EXPECT_LE(look.boxCentreFromScreenCentre.manhattanLength(), 2);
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
    QString FocusName() const {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "";
    }
};

TEST_F(SeamWindow, pageAndArrowKeysOnAButtonLeaveTheScrollPositionAlone) {
    StartWith("kaas");
    ShrinkAndScrollToTheLetters();
    ASSERT_TRUE(Scroller()->verticalScrollBar()->isVisible());
    Click(form_->ButtonK);
    const QPoint before = ScrollPosition();
    ASSERT_EQ(before, QPoint(200, 100));
    struct Row {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* focus;
    };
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
    Click(form_->ButtonA);
    Key(Qt::Key_Left);
    ASSERT_EQ(FocusName(), "AantalFouten");
    EXPECT_EQ(ScrollPosition(), QPoint(0, 0)) << "a control in view scrolls nothing";
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(FocusName(), "ButtonSpelregels");
    QWidget* viewport = Scroller()->viewport();
    const QRect shown(form_->ButtonSpelregels->mapTo(viewport, QPoint(0, 0)),
                      form_->ButtonSpelregels->size());
    EXPECT_TRUE(viewport->rect().contains(shown));
    EXPECT_EQ(shown.bottom(), viewport->rect().bottom()) << "scrolled no further than needed";
}

TEST_F(SeamWindow, wordBoxKeysFollowTheKeyboardTable) {
    StartWith("kaas");
    Click(form_->TeRadenWoord);
    ShrinkAndScrollToTheLetters();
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
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        form_->TeRadenWoord->SetTextBytes("....");
        form_->TeRadenWoord->setCursorPosition(2);
        const auto seen = WithBoxes([&] { Key(row.key, row.modifiers); }, PressKey(Qt::Key_Return));
        EXPECT_TRUE(seen.empty());
        EXPECT_EQ(Word(), row.text);
        EXPECT_EQ(form_->TeRadenWoord->cursorPosition(), row.cursor);
        EXPECT_EQ(form_->TeRadenWoord->selectedText(), row.selected);
        EXPECT_EQ(FocusName(), "TeRadenWoord");
        EXPECT_EQ(ScrollPosition(), scrolled);
        EXPECT_EQ(Score(), "");
        EXPECT_EQ(GameState.FaultCount, 0);
    }
}

TEST_F(SeamWindow, controlsKeepTheApplicationPaletteAndTheBoxesTheirPurpleText) {
    StartWith("kaas");
    const QPalette::ColorRole roles[] = {
        QPalette::Window, QPalette::Button,    QPalette::WindowText, QPalette::ButtonText,
        QPalette::Base,   QPalette::Highlight, QPalette::Light,      QPalette::Dark};
    int checked = 0;
    for (QWidget* control : form_->Client()->findChildren<QWidget*>()) {
        const bool edit = dynamic_cast<TEdit*>(control) != nullptr;
        if (!edit && !dynamic_cast<TButton*>(control))
            continue;
        SCOPED_TRACE(control->objectName().toStdString());
        ++checked;
        const QPalette application = QApplication::palette(control);
        for (QPalette::ColorRole role : roles)
            EXPECT_EQ(control->palette().color(role), application.color(role)) << role;
        if (edit) {
            EXPECT_EQ(control->palette().color(QPalette::Text), QColor(128, 0, 128));
        }
    }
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
        const int w = shot.width(), h = shot.height();
        // The middle of each side, on the outer two pixels.
        const QPoint edges[] = {{w / 2, 0},     {w / 2, 1},     {0, h / 2},     {1, h / 2},
                                {w - 1, h / 2}, {w - 2, h / 2}, {w / 2, h - 1}, {w / 2, h - 2}};
        for (QPoint edge : edges)
            EXPECT_EQ(shot.pixelColor(edge) == highlight, row.framed)
                << edge.x() << "," << edge.y();
    }
}

TEST_F(SeamWindow, windowCanBeMadeAsSmallAsTheWindowSystemAllows) {
    StartWith("kaas");
    EXPECT_EQ(form_->minimumSize(), QSize(0, 0));
    EXPECT_EQ(form_->windowHandle()->minimumSize(), QSize(0, 0));
    form_->resize(1, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(form_->size(), QSize(1, 1));
    EXPECT_EQ(Scroller()->size(), QSize(1, 1));
    form_->resize(400, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(Scroller()->size(), QSize(400, 300)) << "the scroll area follows the window";
}

TEST(KeptWithin, movesTheFrameInAndShrinksItOnlyWhereItIsLarger) {
    struct Row {
        const char* name;
        QRect frame;
        QRect available;
        QRect kept;
    };
    const Row rows[] = {
        {"a frame inside stays", {304, 170, 685, 477}, {0, 0, 1280, 1024}, {304, 170, 685, 477}},
        {"beyond the right edge moves left",
         {304, 170, 685, 477},
         {0, 0, 800, 800},
         {115, 170, 685, 477}},
        {"beyond the bottom moves up",
         {304, 400, 685, 477},
         {0, 0, 1280, 800},
         {304, 323, 685, 477}},
        {"wider than the area shrinks to it",
         {304, 170, 685, 477},
         {0, 0, 640, 512},
         {0, 35, 640, 477}},
        {"larger both ways fills the area",
         {304, 170, 685, 477},
         {0, 0, 400, 300},
         {0, 0, 400, 300}},
        {"above and left of the area moves right and down",
         {-50, -20, 100, 100},
         {0, 0, 800, 600},
         {0, 0, 100, 100}},
        {"an area below a panel on a second screen",
         {304, 10, 685, 477},
         {1280, 24, 1024, 744},
         {1280, 24, 685, 477}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KeptWithin(row.frame, row.available), row.kept);
    }
}

} // namespace
