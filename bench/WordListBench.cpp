#include "WordListFile.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

const std::filesystem::path Folder = std::filesystem::temp_directory_path() / "raad-bench";
constexpr std::size_t LongLine = 100'000'000;
constexpr std::size_t RunLine = 200'000'000;

std::string ShortLines(int count) {
    std::string bytes;
    for (int i = 1; i <= count; ++i)
        bytes += "woord" + std::to_string(i) + "\n";
    return bytes;
}

std::string MakeFile(const char* name, const std::string& start, long long size = -1) {
    std::filesystem::create_directories(Folder);
    std::string path = (Folder / name).string();
    std::ofstream(path, std::ios::binary) << start;
    if (size >= 0)
        std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size));
    return path;
}

void ReadSmallFile(benchmark::State& state) {
    const std::string path = MakeFile("small.txt", ShortLines(25));
    TWordList list;
    for (auto _ : state)
        ReadWordListFile(path.c_str(), list);
}
BENCHMARK(ReadSmallFile);

void ReadSparse4GbFile(benchmark::State& state) {
    const std::string path = MakeFile("sparse.txt", ShortLines(26), 4LL << 30);
    TWordList list;
    for (auto _ : state)
        ReadWordListFile(path.c_str(), list);
}
BENCHMARK(ReadSparse4GbFile);

std::string MakeLongLineFile(const char* name, char byte, std::size_t length);

// Each read fills a fresh entry, as the program's one read at start-up does: the pages of a
// long line are new ones every time.
void ReadLongFirstLine(benchmark::State& state) {
    const std::string path = MakeLongLineFile("long.txt", 'x', LongLine);
    TWordList list;
    for (auto _ : state) {
        ReadWordListFile(path.c_str(), list);
        benchmark::DoNotOptimize(list[0].data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * LongLine));
}
BENCHMARK(ReadLongFirstLine)->Unit(benchmark::kMillisecond);

void MemchrOverTheSameBytes(benchmark::State& state) {
    const std::vector<char> buffer(LongLine, 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(std::memchr(buffer.data(), '\n', buffer.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * LongLine));
}
BENCHMARK(MemchrOverTheSameBytes)->Unit(benchmark::kMillisecond);

// A line of one byte value; CR bytes are dropped, every other one is kept.
void ReadLineOf(benchmark::State& state, const char* name, char byte) {
    const std::string path = MakeLongLineFile(name, byte, RunLine);
    TWordList list;
    for (auto _ : state) {
        ReadWordListFile(path.c_str(), list);
        benchmark::DoNotOptimize(list[0].data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * RunLine));
}
BENCHMARK_CAPTURE(ReadLineOf, Letters, "letters.txt", 'x')->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadLineOf, Crs, "crs.txt", '\r')->Unit(benchmark::kMillisecond);

// Written in pieces, so that making the file does not raise the peak itself.
std::string MakeLongLineFile(const char* name, char byte, std::size_t length) {
    std::string path = MakeFile(name, "");
    std::ofstream file(path, std::ios::binary);
    const std::string piece(1 << 20, byte);
    for (std::size_t written = 0; written < length; written += piece.size())
        file.write(piece.data(),
                   static_cast<std::streamsize>(std::min(piece.size(), length - written)));
    file << "\nb\n";
    return path;
}

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Reads a symlink to /dev/zero until the budget stops it, and prints the
// seconds that took and the process's peak resident size in MiB.
int ReadDevZero() {
    std::filesystem::create_directories(Folder);
    const std::filesystem::path link = Folder / "zero.txt";
    std::filesystem::remove(link);
    std::filesystem::create_symlink("/dev/zero", link);
    TWordList list;
    const auto start = std::chrono::steady_clock::now();
    try {
        ReadWordListFile(link.c_str(), list);
        return 1;
    } catch (const std::bad_alloc&) {
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::filesystem::remove(link);
    std::printf("%.3f %.1f\n", took.count(), static_cast<double>(PeakKiB()) / 1024.0);
    return 0;
}

} // namespace

// With --peak-long-line: reads the 100 MB line once in a fresh process and
// prints the growth of the peak resident size against the line's length.
// With --dev-zero: the figures of ReadDevZero, also in a fresh process.
int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--dev-zero") == 0)
        return ReadDevZero();
    if (argc > 1 && std::strcmp(argv[1], "--peak-long-line") == 0) {
        const std::string path = MakeLongLineFile("long.txt", 'x', LongLine);
        const long before = PeakKiB();
        TWordList list;
        ReadWordListFile(path.c_str(), list);
        const long after = PeakKiB();
        std::printf("%.3f\n", static_cast<double>(after - before) * 1024.0 /
                                  static_cast<double>(list[0].size()));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder);
    return 0;
}
