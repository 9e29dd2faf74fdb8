#include "SeamWindow.h"

#include "Button.h"
#include "Edit.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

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

} // namespace
