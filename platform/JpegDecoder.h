#pragma once

#include <QImage>
#include <cstddef>

// Decodes a whole JPEG into a 24-bit RGB picture with libjpeg.
// Throws std::runtime_error with libjpeg's message when the data is no JPEG.
QImage DecodeJpeg(const unsigned char* data, std::size_t size);
