#include "JpegDecoder.h"

#include <QResource>
#include <QtEndian>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <stdexcept>

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void ExitWithMessage(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings (a truncated file, say) are not worth stderr; libjpeg counts them.
void IgnoreMessage(j_common_ptr, int) {}

// No local here may have a destructor: a libjpeg error longjmps out of it.
bool Decode(const unsigned char* data, std::size_t size, QImage* image, ErrorManager* errors) {
    // Zeroed, so that the error path can destroy it even before it was created.
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&errors->base);
    errors->base.error_exit = ExitWithMessage;
    errors->base.emit_message = IgnoreMessage;
    if (setjmp(errors->jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Format_RGB32 is one 0xffRRGGBB word a pixel, the format a screen draws
    // without converting: a paint is a plain copy, which never waits on Qt's thread pool.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    info.out_color_space = JCS_EXT_BGRX;
#else
    info.out_color_space = JCS_EXT_XRGB;
#endif
    jpeg_start_decompress(&info);
    *image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                    QImage::Format_RGB32);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image->scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

QImage DecodeJpeg(const unsigned char* data, std::size_t size) {
    QImage image;
    ErrorManager errors{};
    if (!Decode(data, size, &image, &errors))
        throw std::runtime_error(errors.message);
    return image;
}

QImage DecodeJpegResource(const QString& path) {
    // Uncompressed resources are mapped in place: decode straight from them, no copy.
    const QResource resource(path);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    return DecodeJpeg(resource.data(), static_cast<std::size_t>(resource.size()));
}
