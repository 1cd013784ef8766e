// A fresh working directory for one test: the game reads and writes its files
// relative to the working directory.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Moves the whole process into a new, uniquely named folder under the system temp directory for
// the object's lifetime, so a test's relative file reads and writes land there; objects nested in
// one scope restore in reverse order.
class TempWorkingDirectory {
public:
    TempWorkingDirectory() : previous_(std::filesystem::current_path()) {
        // mkdtemp overwrites the six X characters in place, so the pattern must be a writable
        // buffer rather than a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        std::filesystem::current_path(path_);
    }
    // Goes back to the saved directory before deleting the folder, and uses the error_code
    // overload so a failed removal cannot throw from a destructor.
    ~TempWorkingDirectory() {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempWorkingDirectory(const TempWorkingDirectory&) = delete;
    TempWorkingDirectory& operator=(const TempWorkingDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// A file that cannot be opened reads as an empty vector.
inline std::vector<unsigned char> ReadWholeFile(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteWholeFile(const char* name, const std::vector<unsigned char>& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Little-endian: bytes 01 02 00 00 give 513 and FF FF FF FF gives -1; the caller must ensure
// offset + 3 is inside `bytes`.
inline int32_t Int32At(const std::vector<unsigned char>& bytes, size_t offset) {
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[offset]) | (static_cast<uint32_t>(bytes[offset + 1]) << 8) |
                                (static_cast<uint32_t>(bytes[offset + 2]) << 16) |
                                (static_cast<uint32_t>(bytes[offset + 3]) << 24));
}
