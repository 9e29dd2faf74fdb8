// Feeds arbitrary bytes to the word list reader as a real file and checks the
// entries against a byte-at-a-time model of the format. The file is read in
// short pieces, their length set by its first byte, so that any byte can stand
// where one read ends and the next begins.
#include "WordListFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

// The file the reader is given, in a folder of its own that goes again when the
// fuzzer exits.
class FuzzFile {
public:
    FuzzFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "raad-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        folder_ = pattern;
        path_ = (folder_ / WordListFileName).string();
    }
    FuzzFile(const FuzzFile&) = delete;
    FuzzFile& operator=(const FuzzFile&) = delete;
    ~FuzzFile() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    const std::string& Path() const { return path_; }

private:
    std::filesystem::path folder_;
    std::string path_;
};

const std::string& FilePath() {
    static const FuzzFile file;
    return file.Path();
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
