#include "Image.h"

#include "JpegDecoder.h"

#include <QPaintEvent>
#include <QPainter>
#include <optional>
#include <stdexcept>
#include <utility>

TImage::TImage(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

const QImage& TImage::Picture() {
    if (!decoded_) {
        decoded_ = true;
        try {
            const PictureSource source = std::exchange(source_, nullptr);
            std::optional<QImage> early = source ? source(resource_) : std::nullopt;
            picture_ = early ? std::move(*early) : DecodeJpegResource(resource_);
        } catch (const std::runtime_error&) {
            // A broken picture leaves the control empty; the game does not need it.
        }
    }
    return picture_;
}

void TImage::paintEvent(QPaintEvent* event) {
    // Where there is no picture (a broken one, say), the form's colour shows through.
    const QImage& picture = Picture();
    QPainter painter(this);
    // One rectangle of the region at a time, each a plain copy: a clip of many rectangles
    // (the region around the buttons) would send the picture through Qt's span
    // blending, which splits large areas over Qt's thread pool.
    for (const QRect& rect : event->region()) {
        painter.setClipRect(rect, Qt::ReplaceClip);
        painter.drawImage(rect.topLeft(), picture, rect);
    }
}
