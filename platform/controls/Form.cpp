#include "Form.h"

#include "CloseWhenWindowGone.h"
#include "PlaceOnShow.h"
#include "WindowFrame.h"
#include "WindowGeometry.h"
#include "WindowSystem.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

// Paints the form's colour itself: a colour set in a palette would pass on to
// every control on it.
class TFormClient : public QWidget {
public:
    void SetColor(const QColor& color) {
        color_ = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override { QPainter(this).fillRect(event->rect(), color_); }

private:
    QColor color_ = Qt::transparent;
};

namespace {

class FormScroller : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    // The keys that the controls pass up scroll nothing.
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }

    // A control that gets the focus by Tab or an arrow key is scrolled just
    // into view, the whole of it rather than an edit box's caret; one already
    // in view stays where it is.
    bool focusNextPrevChild(bool next) override {
        // NOLINTNEXTLINE(bugprone-parent-virtual-call): QScrollArea's own keeps 50-pixel margins.
        const bool moved = QWidget::focusNextPrevChild(next);
        if (QWidget* focused = focusWidget(); moved && focused && widget()->isAncestorOf(focused))
            ShowWhole(*focused);
        return moved;
    }

private:
    void ShowWhole(QWidget& control) {
        const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
        const QRect visible(offset, viewport()->size());
        const QRect placed(control.mapTo(widget(), QPoint(0, 0)), control.size());
        const QPoint shown = ScrolledToShow(visible, placed);
        horizontalScrollBar()->setValue(shown.x());
        verticalScrollBar()->setValue(shown.y());
    }
};

// The main window ends the program as closed when another program destroys its X window.
class ClosesWhenGone : public QObject {
public:
    explicit ClosesWhenGone(QWidget& form) : QObject(&form), closes_(form) {}

private:
    CloseWhenWindowGone closes_;
};

} // namespace

TForm::TForm() : scroller_(new FormScroller(this)), client_(new TFormClient) {
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->setWidgetResizable(true);
    scroller_->setWidget(client_);
    // Created before the layout moves it: the window system then places the
    // client area where it is asked to, whatever frame it has learnt of.
    create();
    RequestFrameExtents(*this);
    new ClosesWhenGone(*this);
    KeepWithinMaximumSize(*this);
    // The largest size follows the screens, so that a maximised window always fills its own.
    const auto follow = [this](QScreen* screen) {
        connect(screen, &QScreen::virtualGeometryChanged, this, &TForm::FitMaximumSize);
    };
    for (QScreen* screen : QGuiApplication::screens())
        follow(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, follow](QScreen* screen) {
        follow(screen);
        FitMaximumSize();
    });
    FitMaximumSize();
}

QWidget* TForm::Client() const {
    return client_;
}

void TForm::SetColor(const QColor& color) {
    client_->SetColor(color);
}

void TForm::FitScrollRangeToControls() {
    const QRect extent = client_->childrenRect();
    client_->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
    FitMaximumSize();
}

void TForm::FitMaximumSize() {
    // Beyond its content and the screens a window shows nothing more, and would cost the
    // memory of its size. Only X11 lets another client resize a window; elsewhere Qt's
    // platform would warn that it keeps no size hints.
    if (!OnX11())
        return;
    setMaximumSize(MaximumWindowSize(client_->minimumSize(), screen()->virtualSize()));
}

void TForm::resizeEvent(QResizeEvent* event) {
    // No layout: a layout would give the window the scroll area's minimum size.
    scroller_->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // Sent before the window is mapped, so the window opens where it fits.
    const QRect wanted(pos(), size());
    PlaceOnShow(*this, [wanted](QRect available, QMargins frame, qreal scale) {
        return FitWindow(available, frame, wanted, scale);
    });
}

QPoint ScrolledToShow(QRect visible, QRect control) {
    const auto along = [](int offset, int length, int start, int extent) {
        if (extent > length || start < offset)
            return start;
        return std::max(offset, start + extent - length);
    };
    return {along(visible.left(), visible.width(), control.left(), control.width()),
            along(visible.top(), visible.height(), control.top(), control.height())};
}
