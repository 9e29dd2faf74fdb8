#pragma once

#include "WindowFixture.h"

#include <QCoreApplication>
#include <QPoint>
#include <QScrollArea>
#include <QScrollBar>

// The window with its scroll area, shrunk and scrolled where a test needs it.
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
