#include "JpegDecoder.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(JpegDecoder, reportsGarbageAsAnError) {
    const unsigned char garbage[] = {'n', 'o', 'p', 'e', 0, 1, 2, 3};
    EXPECT_THROW(DecodeJpeg(garbage, sizeof garbage), std::runtime_error);
}

} // namespace
