#include "SeamWindow.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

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

TEST_F(SeamWindow, focusByKeyShowsTheWholeControlAndAClickScrollsNothing) {
    StartWith("kaas");
    form_->resize(400, 200);
    QCoreApplication::processEvents();
    QWidget* viewport = Scroller()->viewport();
    ASSERT_LT(viewport->height(), 201) << "ButtonH's bottom edge lies below the view";
    struct Row {
        const char* name;
        QPoint scrolled;
        QWidget* from;
        int key;
        Qt::KeyboardModifiers modifiers;
        QWidget* to;
    };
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
        ASSERT_EQ(ScrollPosition(), row.scrolled);
        const QRect before(row.to->mapTo(viewport, QPoint(0, 0)), row.to->size());
        ASSERT_FALSE(viewport->rect().contains(before)) << "starts out of view";
        Key(row.key, row.modifiers);
        ASSERT_EQ(QApplication::focusWidget(), row.to);
        const QRect shown(row.to->mapTo(viewport, QPoint(0, 0)), row.to->size());
        EXPECT_TRUE(viewport->rect().contains(shown));
    }
    ScrollTo({250, 0});
    const QPoint inView = form_->TeRadenWoord->mapFrom(viewport, QPoint(20, 100));
    QTest::mouseClick(form_->TeRadenWoord, Qt::LeftButton, Qt::NoModifier, inView);
    EXPECT_EQ(QApplication::focusWidget(), form_->TeRadenWoord);
    EXPECT_EQ(ScrollPosition(), QPoint(250, 0)) << "a click on a box cut at the left";
}

} // namespace
