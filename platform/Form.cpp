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

} // namespace

TForm::TForm() : scroller_(new FormScroller(this)), client_(new TFormClient) {
    InstallFormAccessibility();
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->setWidgetResizable(true);
    scroller_->setWidget(client_);
    // Created before the layout moves it: the window system then places the
    // client area where it is asked to, whatever frame it has learnt of.
    create();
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
    const QPoint framePosition = pos();
    const QMargins frame = FrameExtents(*this);
    const QRect fitted = FitWindow(DeviceAvailableArea(*this), frame, QRect(framePosition, size()),
                                   devicePixelRatioF());
    if (fitted != geometry())
        setGeometry(fitted);
}

namespace {

struct Span {
    int start, length;
};

// One axis: the client's start wanted (device pixels) and its length (device-
// independent), fitted with the frame's two sides into [first, end) of device
// pixels.
Span Fitted(int wantedStart, int length, int first, int end, int before, int after, qreal scale) {
    const int lowest = static_cast<int>(std::ceil((first + before) / scale));
    const int last = static_cast<int>(std::floor((end - after) / scale));
    const int fitted = std::clamp(length, 0, std::max(0, last - lowest));
    const int wanted = static_cast<int>(std::lround(wantedStart / scale));
    return {std::clamp(wanted, lowest, std::max(lowest, last - fitted)), fitted};
}

QRect Fitted(QRect available, QMargins frame, QPoint wantedClient, QSize size, qreal scale) {
    const Span across =
        Fitted(wantedClient.x(), size.width(), available.left(),
               available.left() + available.width(), frame.left(), frame.right(), scale);
    const Span down =
        Fitted(wantedClient.y(), size.height(), available.top(),
               available.top() + available.height(), frame.top(), frame.bottom(), scale);
    return {across.start, down.start, across.length, down.length};
}

int Scaled(int length, qreal scale) {
    return static_cast<int>(std::lround(length * scale));
}

} // namespace

QRect FitWindow(QRect available, QMargins frame, QRect window, qreal scale) {
    const QPoint client(Scaled(window.left(), scale) + frame.left(),
                        Scaled(window.top(), scale) + frame.top());
    return Fitted(available, frame, client, window.size(), scale);
}

QPoint CentredClientPosition(QRect available, QMargins frame, QSize clientSize, qreal scale) {
    const QSize outer(Scaled(clientSize.width(), scale) + frame.left() + frame.right(),
                      Scaled(clientSize.height(), scale) + frame.top() + frame.bottom());
    const QPoint client(available.left() + (available.width() - outer.width()) / 2 + frame.left(),
                        available.top() + (available.height() - outer.height()) / 2 + frame.top());
    // Only the position: a box keeps its size, and its frame's corner stays in the area.
    return Fitted(available, frame, client, QSize(0, 0), scale).topLeft();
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
