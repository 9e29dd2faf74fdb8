// Feeds arbitrary bytes to the word list reader as a real file and checks the
// entries against a byte-at-a-time model of the format. The file is read in
// short pieces, their length set by its first byte, so that any byte can stand
// where one read ends and the next begins.
#include "WordListFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

TWordList Model(const std::uint8_t* data, std::size_t size) {
    TWordList list{};
    std::size_t i = 0;
    for (Text& entry : list) {
        for (; i < size && data[i] != '\n' && data[i] != 26; ++i)
            if (data[i] != '\r')
                entry += static_cast<char>(data[i]);
        while (i < size && data[i] != '\n')
            ++i;
        if (i < size)
            ++i;
    }
    return list;
}

const std::string& FilePath() {
    static const std::string path = [] {
        char folder[] = "/tmp/raad-fuzz-XXXXXX";
        return std::string(::mkdtemp(folder)) + "/Lexiwoord.txt";
    }();
    return path;
}

class ShortReads : public FileReads {
public:
    explicit ShortReads(std::size_t most) : most_(most) {}
    ssize_t Read(int fd, void* buffer, std::size_t size) override {
        return FileReads::Read(fd, buffer, std::min(size, most_));
    }

private:
    std::size_t most_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(FilePath().c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    TWordList list;
    list.fill("stale");
    ShortReads reads(size == 0 ? 1 : 1 + data[0] % 64);
    ReadWordListFile(FilePath().c_str(), list, reads);
    if (list != Model(data, size))
        std::abort();
    return 0;
}
