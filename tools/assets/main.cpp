// vantrel-assets DIR [--only PREFIX]... [--text-boxes FILE] [--faces FILE]
// Writes every picture, sound, tune and voice that the manifest lists into DIR
// (or only those whose game path starts with one of the prefixes, ignoring
// case and which way the slashes lean). The same manifest always gives the
// same bytes. --text-boxes lists in FILE where each picture carries text:
// "PATH<tab>X Y W H" a line, sorted; --faces where each face was painted with
// its mood.
#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "canvas.h"
#include "frame/printable.h"
#include "manifest.h"
#include "output_file.h"
#include "pictures.h"
#include "sounds.h"

namespace {

// Shared by the help text and every bad-argument message.
constexpr const char* kUsage = "usage: vantrel-assets DIR [--only PREFIX]... [--text-boxes FILE] [--faces FILE] [--help]";

void PrintHelp() {
    std::printf(
        "%s\n"
        "Writes the game's data set into DIR: every picture, sound, tune and voice the built-in manifest\n"
        "lists, placeholders made here (flat art, synthesized tones). The same manifest always gives the\n"
        "same bytes. Start the game, or vantrel-sim --dir DIR, in DIR.\n"
        "  --only PREFIX       write only the files whose game path starts with PREFIX (case ignored;\n"
        "                      img/title and img\\title alike); may be repeated. A prefix no file has\n"
        "                      is refused\n"
        "  --text-boxes FILE   list in FILE where each picture carries text: 'PATH<tab>X Y W H' a line,\n"
        "                      sorted (for checking that words fit their places)\n"
        "  --faces FILE        list in FILE where each talk portrait's face was painted and with which\n"
        "                      mood: 'PATH<tab>X Y MOOD' a line, sorted\n"
        "  --help, -h          print this and write nothing\n"
        "Exit status: 0; 1 when a file could not be made or written (or no font was found); 2 on bad\n"
        "arguments.\n",
        kUsage);
}

int BadArguments(const std::string& why) {
    std::fprintf(stderr, "vantrel-assets: %s. %s\n", why.c_str(), kUsage);
    return 2;
}

// Each byte is compared through unsigned char so tolower never sees a negative value. An empty
// prefix matches every string.
bool StartsWithIgnoringCase(const std::string& s, const std::string& prefix) {
    if (prefix.size() > s.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Makes each ancestor in turn: "out/img/x" makes "out", then "out/img", then "out/img/x". The
// search starts at index 1 so an absolute path's leading '/' is not taken as a separator. An
// existing directory is not an error.
bool MakeDirectories(const std::string& path) {
    for (size_t at = path.find('/', 1); ; at = path.find('/', at + 1)) {
        const std::string part = at == std::string::npos ? path : path.substr(0, at);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (at == std::string::npos) return true;
    }
}

// Rough work per file, so the long jobs start first and the threads finish together.
double Cost(const AssetRow& row) {
    // Sounds are weighted by length and pictures by sheet area. A 1000 ms bgm costs 40000, the
    // same as a 200 × 200 sheet.
    if (row.IsSound()) return row.lengthMs * (row.kind == "bgm" ? 40.0 : 25.0);
    return static_cast<double>(row.SheetWidth()) * row.SheetHeight();
}

}  // namespace

// DIR may come anywhere among the options. A lone "-" is an unknown option. An option's value is
// taken as given, even if it starts with '-'.
int main(int argc, char** argv) {
    std::string dir;
    std::vector<std::string> only;
    std::string textBoxFile, faceFile;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            PrintHelp();
            return 0;
        }
        if (option.empty() || option[0] != '-') {
            if (!dir.empty()) return BadArguments("one DIR only, not '" + Printable(option) + "' too");
            dir = option;
            continue;
        }
        if (option != "--only" && option != "--text-boxes" && option != "--faces")
            return BadArguments("unknown option '" + Printable(option) + "'");
        if (i + 1 >= argc) return BadArguments(option + " needs a value");
        const std::string value = argv[++i];
        if (option == "--only") {
            only.push_back(value);
            continue;
        }
        // Both file options share this path, and each may be given once.
        std::string& file = option == "--faces" ? faceFile : textBoxFile;
        if (!file.empty()) return BadArguments(option + " given twice");
        file = value;
    }
    // Trailing slashes are trimmed next, keeping a lone "/", so "out//" and "out" build the same
    // paths.
    if (dir.empty()) return BadArguments("DIR is needed");
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();

    std::vector<AssetRow> rows;
    std::string error;
    if (!ParseManifest(BuiltInManifest(), rows, error)) {
        std::fprintf(stderr, "vantrel-assets: %s\n", error.c_str());
        return 1;
    }
    // Every prefix must match some row, or the run stops with status 2 before anything is made.
    // Rows matching none of the prefixes are then dropped.
    if (!only.empty()) {
        // Either slash: "img/title" is the manifest's "img\\title".
        const auto chosen = [](const AssetRow& r, const std::string& prefix) {
            return StartsWithIgnoringCase(DiskPath(r.path), DiskPath(prefix));
        };
        for (const std::string& prefix : only)
            if (std::none_of(rows.begin(), rows.end(), [&](const AssetRow& r) { return chosen(r, prefix); })) {
                std::fprintf(stderr, "vantrel-assets: no file starts with '%s'\n", Printable(prefix).c_str());
                return 2;
            }
        rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const AssetRow& r) {
                       return std::none_of(only.begin(), only.end(),
                                           [&](const std::string& p) { return chosen(r, p); });
                   }), rows.end());
    }

    const auto started = std::chrono::steady_clock::now();
    if (!MakeDirectories(dir)) {
        std::fprintf(stderr, "vantrel-assets: cannot make %s\n", dir.c_str());
        return 1;
    }
    // Every folder exists before any worker starts, so the workers never make directories
    // themselves.
    for (const AssetRow& row : rows) {
        const std::string file = dir + "/" + DiskPath(row.path);
        if (!MakeDirectories(file.substr(0, file.find_last_of('/')))) {
            std::fprintf(stderr, "vantrel-assets: cannot make the folder of %s\n", file.c_str());
            return 1;
        }
    }
    // Found out before the data set is written, not after (the folders made
    // first: a record may go into DIR).
    if (!OutputsCanBeWritten("vantrel-assets", {{"--text-boxes", textBoxFile}, {"--faces", faceFile}})) return 1;

    // The font and PNG support are started only when a picture will be written. The sound encoder
    // is prepared once on this thread, before the workers exist.
    const bool pictures = std::any_of(rows.begin(), rows.end(), [](const AssetRow& r) { return r.IsPicture(); });
    if (pictures) {
        if (!StartText()) {
            std::fprintf(stderr, "vantrel-assets: no font found (DejaVu Sans or IPAGothic)\n");
            return 1;
        }
        IMG_Init(IMG_INIT_PNG);
    }
    if (std::any_of(rows.begin(), rows.end(), [](const AssetRow& r) { return r.IsSound(); })) PrepareEncoder();

    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Indices go from costliest to cheapest. The sort is stable, so rows of equal cost keep
    // manifest order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return Cost(rows[a]) > Cost(rows[b]); });

    // fetch_add hands each index to exactly one worker. A worker stops once its claimed index
    // passes the end.
    std::atomic<size_t> next{0};
    std::mutex resultLock;   // guards the three lists below
    std::vector<std::string> failures;
    std::vector<std::string> textBoxes, faceNotes;
    auto work = [&] {
        for (size_t k; (k = next.fetch_add(1)) < order.size();) {
            const AssetRow& row = rows[order[k]];
            const std::string file = dir + "/" + DiskPath(row.path);
            std::string why;
            std::vector<TextBox> texts;
            std::vector<FaceNote> faces;
            // Painting and writing run outside the lock; only recording the results takes it.
            const bool ok = row.IsSound() ? WriteSound(row, file, why) : WritePicture(row, file, why, &texts, &faces);
            std::lock_guard<std::mutex> lock(resultLock);
            if (!ok) failures.push_back(row.path + " (manifest line " + std::to_string(row.line) + "): " + why);
            for (const TextBox& t : texts)
                textBoxes.push_back(row.path + "\t" + std::to_string(t.x) + " " + std::to_string(t.y) + " " +
                                    std::to_string(t.w) + " " + std::to_string(t.h));
            for (const FaceNote& f : faces)
                faceNotes.push_back(row.path + "\t" + std::to_string(f.x) + " " + std::to_string(f.y) + " " + f.mood);
        }
    };
    // SDL threads: SDL keeps a little per-thread state (its error text) and
    // frees it only for threads it started itself.
    const int threads = std::clamp(SDL_GetCPUCount(), 1, 16);
    std::vector<SDL_Thread*> pool;
    for (int i = 0; i < threads; ++i)
        pool.push_back(SDL_CreateThread([](void* job) { (*static_cast<decltype(work)*>(job))(); return 0; }, "painter", &work));
    for (SDL_Thread* t : pool) {
        if (t) SDL_WaitThread(t, nullptr);
    }
    // Only when no thread could start does the main thread do the whole job itself.
    if (std::none_of(pool.begin(), pool.end(), [](SDL_Thread* t) { return t != nullptr; })) work();

    // Reached only after every worker has been joined, so no text call is still running.
    if (pictures) {
        IMG_Quit();
        StopText();
    }
    // The records of what was painted where, one line each, sorted.
    auto writeRecord = [&](const char* option, const std::string& file, std::vector<std::string>& lines) {
        if (file.empty()) return;
        std::sort(lines.begin(), lines.end());
        std::FILE* out = std::fopen(file.c_str(), "w");
        std::string why = out == nullptr ? std::strerror(errno) : "";
        if (out != nullptr) {
            int firstError = 0;
            for (const std::string& line : lines)
                if (std::fprintf(out, "%s\n", line.c_str()) < 0 && firstError == 0) firstError = errno;
            why = CloseWritten(out, firstError);
        }
        if (!why.empty()) failures.push_back(std::string("cannot write ") + option + " " + Printable(file) + ": " + why);
    };
    writeRecord("--text-boxes", textBoxFile, textBoxes);
    writeRecord("--faces", faceFile, faceNotes);
    // Sorted so the error output does not depend on thread timing.
    std::sort(failures.begin(), failures.end());
    for (const std::string& f : failures) std::fprintf(stderr, "vantrel-assets: %s\n", f.c_str());

    std::map<std::string, int> counts;
    // Sounds are counted by kind and pictures together. The map prints the kinds in alphabetical
    // order.
    for (const AssetRow& row : rows) ++counts[row.IsSound() ? row.kind : "picture"];
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("vantrel-assets: %zu files in %s (", rows.size(), dir.c_str());
    bool first = true;
    for (const auto& [kind, count] : counts) {
        std::printf("%s%d %s", first ? "" : ", ", count, kind.c_str());
        first = false;
    }
    std::printf(") in %.1f s\n", seconds);
    // Any failed file or record makes the status 1.
    return failures.empty() ? 0 : 1;
}
