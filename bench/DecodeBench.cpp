/*
 * Times decoding one JPEG from memory in two ways, through DecodeJpeg and through bare libjpeg
 * calls, to show what the former costs above the latter. Both benchmarks load the file before
 * their timed loop, so disk reads stay out of the figures.
 */
#include "JpegDecoder.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <jpeglib.h>
#include <memory>
#include <vector>

namespace {

std::vector<unsigned char> Photograph() {
    std::ifstream file(RAAD_BACKGROUND_JPEG, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void DecodeWithThePictureLoader(benchmark::State& state) {
    const std::vector<unsigned char> bytes = Photograph();
    for (auto _ : state) {
        QImage image = DecodeJpeg(bytes.data(), bytes.size());
        // constBits never detaches, so no pixel copy is timed.
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(DecodeWithThePictureLoader)->Unit(benchmark::kMillisecond);

// The floor: libjpeg straight into a fresh buffer of the picture's own format (one 32-bit
// word a pixel), no error handling.
void DecodeWithLibjpegDirectly(benchmark::State& state) {
    const std::vector<unsigned char> bytes = Photograph();
    for (auto _ : state) {
        jpeg_decompress_struct info{};
        jpeg_error_mgr errors{};
        // Set before jpeg_create_decompress, which already reports its errors through it.
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, bytes.data(), bytes.size());
        jpeg_read_header(&info, TRUE);
        // Must follow jpeg_read_header, which resets this to a default, and precede
        // jpeg_start_decompress, which fixes the output size used below.
        info.out_color_space = JCS_EXT_BGRX;
        jpeg_start_decompress(&info);
        const std::size_t stride = std::size_t{info.output_width} * 4;
        // Left uninitialised, so no zeroing is timed.
        std::unique_ptr<unsigned char[]> pixels(new unsigned char[stride * info.output_height]);
        // jpeg_read_scanlines advances output_scanline, which ends the loop.
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels.get() + info.output_scanline * stride;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.get());
    }
}
BENCHMARK(DecodeWithLibjpegDirectly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
