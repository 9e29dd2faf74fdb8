#include "Form.h"

#include <QRect>
#include <gtest/gtest.h>

namespace {

TEST(ScrolledToShow, scrollsJustFarEnoughToShowTheWholeControl) {
    const QRect visible(100, 100, 200, 150);
    struct Row {
        const char* name;
        QRect control;
        QPoint shown;
    };
    const Row rows[] = {
        {"a control in view scrolls nothing", {150, 150, 50, 20}, {100, 100}},
        {"left of the view", {40, 150, 50, 20}, {40, 100}},
        {"right of the view", {280, 150, 50, 20}, {130, 100}},
        {"above the view", {150, 60, 50, 20}, {100, 60}},
        {"below the view", {150, 240, 50, 30}, {100, 120}},
        {"partly out at the right, as an edit box's caret would not say",
         {250, 150, 100, 20},
         {150, 100}},
        {"left of and below the view", {20, 260, 50, 30}, {20, 140}},
        {"wider than the view shows its left part", {50, 150, 300, 20}, {50, 100}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ScrolledToShow(visible, row.control), row.shown);
    }
}

} // namespace
