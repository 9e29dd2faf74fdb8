#pragma once

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

// A byte string in the Windows-1252 code page with value semantics, compared
// byte by byte. Copies share their bytes; a write to a shared text copies it
// first. An append extends the shared buffer in place when this text ends where
// the buffer's used part ends, so a text built one byte at a time, each step
// from a copy of the last, costs amortised O(1) a byte. For one thread at a time.
class Text {
public:
    Text() noexcept = default;
    Text(std::string_view bytes);
    Text(const char* bytes) : Text(std::string_view(bytes)) {}
    Text(const std::string& bytes) : Text(std::string_view(bytes)) {}
    // Takes the string's buffer over without copying it.
    Text(std::string&& bytes);
    Text(std::size_t count, char byte);

    Text(const Text& other) noexcept;
    Text(Text&& other) noexcept;
    Text& operator=(const Text& other) noexcept;
    Text& operator=(Text&& other) noexcept;
    ~Text();

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The room of the buffer this text uses, 0 without one.
    std::size_t capacity() const;
    // The bytes, not followed by a NUL.
    const char* data() const;
    char operator[](std::size_t i) const { return data()[i]; }
    operator std::string_view() const { return {data(), size_}; }

    // Writes one byte (i < size()), after unsharing the text.
    void SetAt(std::size_t i, char byte);
    Text& operator+=(std::string_view bytes);
    Text& operator+=(char byte) { return *this += std::string_view(&byte, 1); }

    friend Text operator+(Text text, std::string_view bytes) {
        text += bytes;
        return text;
    }
    friend Text operator+(Text text, char byte) {
        text += byte;
        return text;
    }
    friend bool operator==(const Text& a, const Text& b) {
        return std::string_view(a) == std::string_view(b);
    }
    friend auto operator<=>(const Text& a, const Text& b) {
        return std::string_view(a) <=> std::string_view(b);
    }

private:
    struct Buffer;

    // Leaves this text the only user of a buffer of its own bytes, with room for extra more.
    void Unshare(std::size_t extra);
    void Release() noexcept;

    // Null for a text that has never held a byte. The buffer's bytes may run
    // past size_: another text that shares it appended them.
    Buffer* buffer_ = nullptr;
    std::size_t size_ = 0;
};
