#include "Form.h"

#include "Accessible.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {

void Fill(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

TForm::TForm() : scroller_(new QScrollArea(this)), client_(new QWidget) {
    InstallFormAccessibility();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroller_);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->setWidgetResizable(true);
    scroller_->setWidget(client_);
}

void TForm::SetColor(const QColor& color) {
    Fill(scroller_->viewport(), color);
    Fill(client_, color);
}

void TForm::FitScrollRangeToControls() {
    const QRect extent = client_->childrenRect();
    client_->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
}
