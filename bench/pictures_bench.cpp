// Loading the worst PNG files the picture checks let near the decoder: a
// 4096 x 4096 picture of 16-bit RGBA (the most bytes a row can need) whose
// image data is as large as its header allows, once valid (the rows stored
// and padded with empty blocks up to the limit, in chunks of 230 bytes, as
// many as the file's limit holds) and once a zlib bomb (zeros past the rows,
// far more than the picture holds). Beside them, an 8 x 8
// picture whose 8 MB stream inflates to 8 GB. With drawing (arg 1) the
// pixels are decoded; without (arg 0) the file is only checked. Target:
// under 1 s a load.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "platform/png_check.h"
#include "support/png_chunks.h"

namespace {

enum Stream { kPaddedToLimit, kBombAtLimit, kTinyBomb };

std::vector<unsigned char> WorstPng(Stream stream) {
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
        // In as many chunks as the file's limit leaves room for.
        const uint64_t chunks = (kit::gfx::PngFileLimit(header) - png.size() - data.size()) / 12;
        SetPngImageData(png, data, (data.size() + chunks - 1) / chunks);
    } else {
        // About 1 KB a megabyte of zeros: as many as the limit holds.
        const size_t bare = ZlibWithZeros("", 0).size(), megabyte = ZlibWithZeros("", 1).size() - bare;
        SetPngImageData(png, ZlibWithZeros("", static_cast<int>((limit - bare) / megabyte)));
    }
    return png;
}

void LoadWorstPng(benchmark::State& state, Stream stream) {
    if (!IsHeadless()) EnableHeadless(HeadlessConfig{});
    StartUpKit();
    const HeadlessConfig saved = HeadlessSettings();
    HeadlessSettings().draw = state.range(0) != 0;
    HeadlessSettings().log = false;

    std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-bench-XXXXXX").string();
    const std::string dir = mkdtemp(pattern.data());
    const std::string path = dir + "/worst.png";
    const std::vector<unsigned char> png = WorstPng(stream);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(png.data(), 1, png.size(), file);
    std::fclose(file);

    int loaded = 0;
    for (auto _ : state) {
        const int picture = LoadImageFile(path.c_str());
        loaded = picture > 0;
        // Decoded again each time, not taken from the cache.
        DeleteAllImages(0);
        kit::gfx::ReleaseAllPictures();
    }
    state.counters["image_data_mb"] = static_cast<double>(PngImageData(png).size()) / (1 << 20);
    state.counters["limit_mb"] = static_cast<double>(kit::gfx::PngImageDataLimit(PngHeaderOf(png))) / (1 << 20);
    state.counters["file_mb"] = static_cast<double>(png.size()) / (1 << 20);
    state.counters["chunks"] = static_cast<double>(PngChunks(png).size());
    state.SetLabel(loaded ? "loads" : "refused");
    std::filesystem::remove_all(dir);
    HeadlessSettings() = saved;
}

}  // namespace

static void BM_PngPaddedToLimit4096(benchmark::State& state) { LoadWorstPng(state, kPaddedToLimit); }
static void BM_PngBombAtLimit4096(benchmark::State& state) { LoadWorstPng(state, kBombAtLimit); }
static void BM_PngTinyBomb(benchmark::State& state) { LoadWorstPng(state, kTinyBomb); }
BENCHMARK(BM_PngPaddedToLimit4096)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PngBombAtLimit4096)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PngTinyBomb)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
