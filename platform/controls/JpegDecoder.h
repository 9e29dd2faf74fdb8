#pragma once

#include <QImage>
#include <QString>
#include <cstddef>

// Decodes a whole JPEG into a QImage::Format_RGB32 picture with libjpeg.
// Throws std::runtime_error with libjpeg's message when the data is no JPEG.
QImage DecodeJpeg(const unsigned char* data, std::size_t size);

// Decodes the JPEG held in a Qt resource, straight from the mapped resource
// data. A missing or compressed resource gives a null picture. Needs no
// application object and touches no shared state, so any thread may call it.
QImage DecodeJpegResource(const QString& path);
