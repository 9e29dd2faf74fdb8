/*
 * Implements a copy-on-write byte string over a buffer with a plain, non-atomic user count. Each
 * text keeps its own length, so several can share one buffer and see prefixes of different
 * lengths. Writes that a sharer would notice go through Unshare first, and Release deletes the
 * buffer with its last user.
 */
#include "Text.h"

#include <utility>

struct Text::Buffer {
    std::size_t users;
    std::string bytes;
};

Text::Text(std::string_view bytes) : Text(std::string(bytes)) {}

Text::Text(std::string&& bytes) : size_(bytes.size()) {
    if (size_ != 0)
        buffer_ = new Buffer{1, std::move(bytes)};
}

Text::Text(std::size_t count, char byte) : Text(std::string(count, byte)) {}

Text::Text(const Text& other) noexcept : buffer_(other.buffer_), size_(other.size_) {
    if (buffer_)
        ++buffer_->users;
}

Text::Text(Text&& other) noexcept
    : buffer_(std::exchange(other.buffer_, nullptr)), size_(std::exchange(other.size_, 0)) {}

Text& Text::operator=(const Text& other) noexcept {
    if (this == &other)
        return *this;
    Buffer* const buffer = other.buffer_;
    const std::size_t size = other.size_;
    if (buffer)
        ++buffer->users;
    Release();
    buffer_ = buffer;
    size_ = size;
    return *this;
}

Text& Text::operator=(Text&& other) noexcept {
    if (this != &other) {
        Release();
        buffer_ = std::exchange(other.buffer_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

Text::~Text() {
    Release();
}

const char* Text::data() const {
    return buffer_ ? buffer_->bytes.data() : "";
}

std::size_t Text::capacity() const {
    return buffer_ ? buffer_->bytes.capacity() : 0;
}

void Text::SetAt(std::size_t i, char byte) {
    // With i < size() there is a buffer, since a text without one has size 0.
    if (buffer_->users > 1)
        Unshare(0);
    buffer_->bytes[i] = byte;
}

Text& Text::operator+=(std::string_view bytes) {
    if (bytes.empty())
        return *this;
    // Example: b is a copy of a, "ab". Adding "c" to b makes the shared bytes "abc" while a keeps
    // size 2; adding "d" to a then finds 3 bytes, not 2, and unshares.
    if (buffer_ && buffer_->users == 1)
        buffer_->bytes.resize(size_); // bytes a former sharer appended
    else if (!buffer_ || buffer_->bytes.size() != size_)
        Unshare(bytes.size());
    // Texts that share the buffer end at or before size_, so they keep their bytes.
    buffer_->bytes.append(bytes);
    size_ += bytes.size();
    return *this;
}

void Text::Unshare(std::size_t extra) {
    // The copy is complete before Release gives up the old buffer, so a failed allocation leaves
    // this text as it was.
    std::string own;
    own.reserve(size_ + extra);
    own.append(data(), size_);
    auto* fresh = new Buffer{1, std::move(own)};
    // Saved because Release zeroes size_.
    const std::size_t size = size_;
    Release();
    buffer_ = fresh;
    size_ = size;
}

void Text::Release() noexcept {
    if (buffer_ && --buffer_->users == 0)
        delete buffer_;
    buffer_ = nullptr;
    size_ = 0;
}
