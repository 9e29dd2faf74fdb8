#include "Image.h"

#include "JpegDecoder.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResource>

TImage::TImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

const QImage& TImage::Picture() {
    if (!decoded_) {
        decoded_ = true;
        // Uncompressed resources are mapped in place: decode straight from them, no copy.
        const QResource resource(resource_);
        if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
            try {
                picture_ = DecodeJpeg(resource.data(), static_cast<std::size_t>(resource.size()));
            } catch (const std::runtime_error&) {
                // A broken picture leaves the control empty; the game does not need it.
            }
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
