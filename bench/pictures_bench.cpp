// Loading the worst PNG files the picture checks let near the decoder: a
// 4096 x 4096 picture of 16-bit RGBA (the most bytes a row can need) whose
// image data is as large as its header allows, once valid (the rows stored
// and padded with empty blocks up to the limit, in chunks of 6 bytes, the
// smallest libpng writes and the most chunks a file may have) and once a
// zlib bomb (zeros past the rows, far more than the picture holds). A
// 4096 x 4096 picture of RGB noise as libpng writes it, in chunks of 6 bytes
// and in one; the same in one chunk behind floods of small chunks, which are
// refused. Beside them, an 8 x 8
// picture whose 8 MB stream inflates to 8 GB, and a 640 x 480 picture (a
// title's) with compressed notes of zeros or of words, each inflating to
// 7 MB or more, as many as its limit holds (990 of zeros: about the most the
// decoder would keep; 441 of words); and a 4096 x 4096 1-bit picture of
// alternating pixels, whose keyed runs outweigh its pixels. With drawing (arg 1)
// the pixels are decoded; without (arg 0) the file is only checked. Target:
// under 1 s and 256 MB a load. Last, the kit's PNG decoder on the data
// set's PNG files, handed the whole file or only the chunks that make the
// pixels.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "memory.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "platform/png_check.h"
#include "platform/png_decode.h"
#include "support/libpng_files.h"
#include "support/png_chunks.h"

namespace {

enum Stream { kPaddedToLimit, kBombAtLimit, kTinyBomb, kZeroNotes, kWordNotes, kAlternatingPixels };

std::vector<unsigned char> WorstPng(Stream stream) {
    if (stream == kAlternatingPixels) {
        // Black and white by turns, rows offset like a chessboard: a run
        // for every other pixel, the most a keyed picture can hold.
        const kit::gfx::PngHeader header{4096, 4096, 1, 0, 0};
        std::vector<unsigned char> png = MakePng(header);
        std::string rows;
        for (uint32_t y = 0; y < header.height; ++y)
            rows += '\0' + std::string(header.width / 8, y % 2 ? '\x55' : '\xaa');
        SetPngImageData(png, Deflated(rows));
        return png;
    }
    if (stream == kZeroNotes || stream == kWordNotes) {
        const kit::gfx::PngHeader header{640, 480, 8, 2, 0};
        std::vector<unsigned char> png = MakePng(header);
        SetPngImageData(png, Deflated(std::string(kit::gfx::PngRowBytes(header), '\0')));
        // As many as the file's limit holds, at most 990.
        const std::string data = stream == kZeroNotes ? std::string("Comment\0\0", 9) + ZlibWithZeros("", 7)
                                                      : std::string("Comment\0\0", 9) + Deflated(RepeatedWords(7'500'000));
        const uint64_t room = kit::gfx::PngFileLimit(header) - png.size();
        InsertPngChunk(png, 33, "zTXt", data, std::min<uint64_t>(990, room / (12 + data.size())));
        return png;
    }
    if (stream == kTinyBomb) {
        std::vector<unsigned char> png = MakePng({8, 8, 8, 2, 0});
        SetPngImageData(png, ZlibWithZeros(std::string(8 * 25, '\0'), 8000));
        return png;
    }
    const kit::gfx::PngHeader header{4096, 4096, 16, 6, 0};
    const uint64_t limit = kit::gfx::PngImageDataLimit(header);
    std::vector<unsigned char> png = MakePng(header);
    if (stream == kPaddedToLimit) {
        const std::string rows(kit::gfx::PngRowBytes(header), '\0');   // filter 0, every pixel clear
        const uint64_t bare = StoredZlib(rows, 0).size();
        const std::string data = StoredZlib(rows, (limit - bare) / 5);
        // In as many chunks as a file may have: 6 bytes of image data each.
        SetPngImageData(png, data, 6);
    } else {
        // About 1 KB a megabyte of zeros: as many as the limit holds.
        const size_t bare = ZlibWithZeros("", 0).size(), megabyte = ZlibWithZeros("", 1).size() - bare;
        SetPngImageData(png, ZlibWithZeros("", static_cast<int>((limit - bare) / megabyte)));
    }
    return png;
}

// 4096 x 4096 RGB noise as libpng writes it, in image data chunks of
// `chunk` bytes (0: one chunk); made once for each size.
const std::vector<unsigned char>& NoisePng(size_t chunk) {
    static std::vector<unsigned char> made[2];
    std::vector<unsigned char>& png = made[chunk == 0 ? 0 : 1];
    if (png.empty()) png = WrittenByLibpng({4096, 4096, 8, 2, 0}, NoiseSample, chunk == 0 ? 64u << 20 : chunk);
    return png;
}

// Floods of small chunks in the noise picture in one chunk, each where it costs the walk most.
enum Flood { kClean, kEmptyImageChunksBefore, kEmptyImageChunksAfter, kOneByteImageChunks, kEmptyTransparencies };

std::vector<unsigned char> FloodedPng(Flood flood) {
    std::vector<unsigned char> png = NoisePng(0);
    constexpr size_t kMillion = 1'000'000;
    switch (flood) {
        case kClean: break;
        case kEmptyImageChunksBefore:
            InsertPngChunk(png, FindPngChunk(png, "IDAT").at, "IDAT", "", kMillion);
            break;
        case kEmptyImageChunksAfter:
            InsertPngChunk(png, FindPngChunk(png, "IEND").at, "IDAT", "", kMillion);
            break;
        case kOneByteImageChunks: {
            // All but the stream's last million bytes in one chunk, those a byte a chunk.
            const std::string data = PngImageData(png);
            const size_t whole = data.size() - kMillion;
            SetPngImageData(png, data.substr(0, whole));
            std::vector<unsigned char> bytes;
            for (size_t i = whole; i < data.size(); ++i) InsertPngChunk(bytes, bytes.size(), "IDAT", data.substr(i, 1));
            const size_t end = FindPngChunk(png, "IEND").at;
            png.insert(png.begin() + static_cast<long>(end), bytes.begin(), bytes.end());
            break;
        }
        case kEmptyTransparencies:
            InsertPngChunk(png, FindPngChunk(png, "IDAT").at, "tRNS", "", kMillion);
            break;
    }
    return png;
}

void LoadPng(benchmark::State& state, const std::vector<unsigned char>& png, bool draw) {
    if (!IsHeadless()) EnableHeadless(HeadlessConfig{});
    StartUpKit();
    const HeadlessConfig saved = HeadlessSettings();
    HeadlessSettings().draw = draw;
    HeadlessSettings().log = false;

    std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-bench-XXXXXX").string();
    const std::string dir = mkdtemp(pattern.data());
    const std::string path = dir + "/worst.png";
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(png.data(), 1, png.size(), file);
        std::fclose(file);
        state.counters["image_data_mb"] = static_cast<double>(PngImageData(png).size()) / (1 << 20);
        state.counters["limit_mb"] = static_cast<double>(kit::gfx::PngImageDataLimit(PngHeaderOf(png))) / (1 << 20);
        state.counters["file_mb"] = static_cast<double>(png.size()) / (1 << 20);
        state.counters["chunks"] = static_cast<double>(PngChunks(png).size());
    }

    // The load's own peak, from what the process holds now (where the system allows).
    const bool ownPeak = ResetPeakResident();
    const double before = PeakResidentMb();
    int loaded = 0;
    for (auto _ : state) {
        const int picture = LoadImageFile(path.c_str());
        loaded = picture > 0;
        // Decoded again each time, not taken from the cache.
        DeleteAllImages(0);
        kit::gfx::ReleaseAllPictures();
    }
    if (ownPeak) {
        state.counters["rss_before_mb"] = before;
        state.counters["peak_rss_mb"] = PeakResidentMb();
    }
    state.SetLabel(loaded ? "loads" : "refused");
    std::filesystem::remove_all(dir);
    HeadlessSettings() = saved;
}

void LoadWorstPng(benchmark::State& state, Stream stream) { LoadPng(state, WorstPng(stream), state.range(0) != 0); }

}  // namespace

static void BM_PngPaddedToLimit4096(benchmark::State& state) { LoadWorstPng(state, kPaddedToLimit); }
static void BM_PngBombAtLimit4096(benchmark::State& state) { LoadWorstPng(state, kBombAtLimit); }
static void BM_PngTinyBomb(benchmark::State& state) { LoadWorstPng(state, kTinyBomb); }
static void BM_PngZeroNotes(benchmark::State& state) { LoadWorstPng(state, kZeroNotes); }
static void BM_PngWordNotes(benchmark::State& state) { LoadWorstPng(state, kWordNotes); }
static void BM_PngAlternatingPixels4096(benchmark::State& state) { LoadWorstPng(state, kAlternatingPixels); }
BENCHMARK(BM_PngPaddedToLimit4096)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PngBombAtLimit4096)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PngTinyBomb)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PngZeroNotes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PngWordNotes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PngAlternatingPixels4096)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// Args: drawn (1) or only measured (0); the image data chunks' size (0: one chunk).
static void BM_PngNoise4096(benchmark::State& state) {
    LoadPng(state, NoisePng(static_cast<size_t>(state.range(1))), state.range(0) != 0);
}
BENCHMARK(BM_PngNoise4096)->Args({1, 6})->Args({1, 0})->Args({0, 6})->Args({0, 0})->Unit(benchmark::kMillisecond)->Iterations(3);

// Args: drawn (1) or only measured (0); the flood (0 none).
static void BM_PngFlood4096(benchmark::State& state) {
    LoadPng(state, FloodedPng(static_cast<Flood>(state.range(1))), state.range(0) != 0);
}
BENCHMARK(BM_PngFlood4096)->ArgsProduct({{1, 0}, {kClean, kEmptyImageChunksBefore, kEmptyImageChunksAfter, kOneByteImageChunks, kEmptyTransparencies}})->Unit(benchmark::kMillisecond)->Iterations(3);

namespace {

// The data set's PNG files, generated once into a scratch folder (removed at exit).
const std::vector<std::string>& DataSetPngs() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> found;
        std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-bench-png-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return found;
        static const std::string dir = pattern;
        std::atexit([] { std::filesystem::remove_all(dir); });
        const std::string command = "'" + std::string(VANTREL_ASSETS_PATH) + "' '" + dir + "' --only 'img\\' > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            if (entry.path().extension() == ".png") found.push_back(entry.path().string());
        return found;
    }();
    return files;
}

}  // namespace

// Every PNG of the data set checked and decoded: the decoder reading the
// whole file (arg 0, as before) or the parts the checks pass on (arg 1).
static void BM_DataSetPngsDecoded(benchmark::State& state) {
    const std::vector<std::string>& files = DataSetPngs();
    if (files.empty()) {
        state.SkipWithError("vantrel-assets did not run");
        return;
    }
    const bool parts = state.range(0) != 0;
    int decoded = 0;
    for (auto _ : state) {
        decoded = 0;
        for (const std::string& path : files) {
            SDL_RWops* file = kit::gfx::OpenReadAhead(SDL_RWFromFile(path.c_str(), "rb"));   // as the loader opens it
            std::vector<kit::gfx::FilePart> kept;
            if (!file || SDL_RWseek(file, 8, RW_SEEK_SET) != 8 || !kit::gfx::PngChunksAddUp(file, parts ? &kept : nullptr)) {
                if (file) SDL_RWclose(file);
                continue;
            }
            if (parts) {
                file = kit::gfx::OpenFileParts(file, std::move(kept));
            } else {
                SDL_RWseek(file, 0, RW_SEEK_SET);
            }
            SDL_Surface* surface = kit::gfx::DecodePng(file);
            decoded += surface ? 1 : 0;
            SDL_FreeSurface(surface);
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["decoded"] = decoded;
}
BENCHMARK(BM_DataSetPngsDecoded)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
