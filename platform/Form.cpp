#include "Form.h"

#include "Application.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QColor Purple(128, 0, 128);

void PaintPurple(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Purple);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

TForm::TForm() : scroller_(new QScrollArea(this)), client_(new QWidget) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroller_);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->setWidgetResizable(true);
    scroller_->setWidget(client_);
    PaintPurple(scroller_->viewport());
    PaintPurple(client_);
}

void TForm::FitScrollRangeToControls() {
    const QRect extent = client_->childrenRect();
    client_->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
}

void TForm::RunCreateHandler(const std::function<void()>& handler) {
    RunHandler(handler);
}
