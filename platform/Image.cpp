#include "Image.h"

#include "JpegDecoder.h"
#include "StartUpWork.h"

#include <QPaintEvent>
#include <QPainter>
#include <optional>
#include <stdexcept>

TImage::TImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

const QImage& TImage::Picture() {
    if (!decoded_) {
        decoded_ = true;
        try {
            std::optional<QImage> early = TakeStartUpPicture(resource_);
            picture_ = early ? std::move(*early) : DecodeJpegResource(resource_);
        } catch (const std::runtime_error&) {
            // A broken picture leaves the control empty; the game does not need it.
        }
    }
    return picture_;
}

void TImage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QImage& picture = Picture();
    const QRect area = event->rect();
    // The photograph covers the control; only a missing picture leaves purple to fill.
    if (!picture.rect().contains(area))
        painter.fillRect(area, palette().window());
    painter.drawImage(area.topLeft(), picture, area);
}
