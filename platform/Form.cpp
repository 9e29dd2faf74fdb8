#include "Form.h"

#include "Accessible.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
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
    // into view; one already in view stays where it is.
    bool focusNextPrevChild(bool next) override {
        // NOLINTNEXTLINE(bugprone-parent-virtual-call): QScrollArea's own keeps 50-pixel margins.
        const bool moved = QWidget::focusNextPrevChild(next);
        if (QWidget* focused = focusWidget(); moved && focused && widget()->isAncestorOf(focused))
            ensureWidgetVisible(focused, 0, 0);
        return moved;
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
    const QRect frame = frameGeometry();
    QScreen* screen = QGuiApplication::screenAt(frame.topLeft());
    if (!screen)
        screen = this->screen();
    const QRect fitted = KeptWithin(frame, screen->availableGeometry());
    if (fitted == frame)
        return;
    resize(size() - (frame.size() - fitted.size()));
    move(fitted.topLeft());
}

QRect KeptWithin(QRect frame, QRect available) {
    QRect fitted(frame.topLeft(), frame.size().boundedTo(available.size()).expandedTo(QSize(0, 0)));
    fitted.moveLeft(std::clamp(fitted.left(), available.left(),
                               std::max(available.left(), available.right() + 1 - fitted.width())));
    fitted.moveTop(std::clamp(fitted.top(), available.top(),
                              std::max(available.top(), available.bottom() + 1 - fitted.height())));
    return fitted;
}
