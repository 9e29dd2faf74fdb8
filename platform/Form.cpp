#include "Form.h"

#include "Accessible.h"
#include "WindowFrame.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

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

} // namespace

TForm::TForm() : scroller_(new FormScroller(this)), client_(new TFormClient) {
    InstallFormAccessibility();
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->setWidgetResizable(true);
    scroller_->setWidget(client_);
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
    const FittedWindow fitted = FitWindow(DeviceAvailableArea(*this), FrameExtents(*this),
                                          QRect(pos(), size()), devicePixelRatioF());
    if (fitted.clientSize != size())
        resize(fitted.clientSize);
    if (fitted.framePosition != pos())
        move(fitted.framePosition);
}

namespace {

// The range of frame positions along one axis, in device-independent pixels,
// at which an outer extent of outer device pixels lies within [first, end).
int Placed(int wanted, int first, int end, int outer, qreal scale) {
    const int lowest = static_cast<int>(std::ceil(first / scale));
    const int highest = static_cast<int>(std::floor((end - outer) / scale));
    return std::clamp(wanted, lowest, std::max(lowest, highest));
}

int Fitting(int wanted, int room, qreal scale) {
    return std::clamp(wanted, 0, std::max(0, static_cast<int>(std::floor(room / scale))));
}

} // namespace

FittedWindow FitWindow(const QRect& available, const QMargins& frame, const QRect& window,
                       qreal scale) {
    const int across = frame.left() + frame.right(), down = frame.top() + frame.bottom();
    const QSize client(Fitting(window.width(), available.width() - across, scale),
                       Fitting(window.height(), available.height() - down, scale));
    const auto outer = [scale](int length, int frameLength) {
        return static_cast<int>(std::ceil(length * scale)) + frameLength;
    };
    return {QPoint(Placed(window.left(), available.left(), available.left() + available.width(),
                          outer(client.width(), across), scale),
                   Placed(window.top(), available.top(), available.top() + available.height(),
                          outer(client.height(), down), scale)),
            client};
}

QPoint ScrolledToShow(const QRect& visible, const QRect& control) {
    const auto along = [](int offset, int length, int start, int extent) {
        if (extent > length || start < offset)
            return start;
        return std::max(offset, start + extent - length);
    };
    return {along(visible.left(), visible.width(), control.left(), control.width()),
            along(visible.top(), visible.height(), control.top(), control.height())};
}
