#include "frame/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "platform/kit.h"

int FailedSaves;

long ReadRegularFile(const char* path, unsigned char* bytes, size_t capacity, std::string* why,
                     ssize_t (*read)(int descriptor, void* bytes, size_t count)) {
    const auto failed = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return -1L;
    };
    const int file = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) return failed(errno == ENOENT ? "" : std::strerror(errno));
    struct stat info {};
    if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
        const std::string reason = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file";
        ::close(file);
        return failed(reason);
    }
    size_t length = 0;
    while (length < capacity) {
        const ssize_t got = read(file, bytes + length, capacity - length);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            ::close(file);
            return failed(std::strerror(error));
        }
        if (got == 0) break;
        length += static_cast<size_t>(got);
    }
    ::close(file);
    return static_cast<long>(length);
}

namespace {

// The error of a failed call, for calls (such as a test's flush) that may fail without one.
int ErrorOrIo() { return errno != 0 ? errno : EIO; }

// errno after a failed write; a write that took nothing sets none.
int WriteAll(int file, const unsigned char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t put = ::write(file, bytes, count);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return errno;
        if (put == 0) return ENOSPC;
        bytes += put;
        count -= static_cast<size_t>(put);
    }
    return 0;
}

int Failed(const std::string& what, int error) {
    std::fprintf(stderr, "%s: %s: %s\n", MessagePrefix, what.c_str(), std::strerror(error));
    ++FailedSaves;
    return -1;
}

}  // namespace

int ReplaceRegularFile(const char* path, const unsigned char* bytes, size_t count, int (*flush)(int descriptor)) {
    // Beyond a file-size limit the kernel would kill the game mid-write and
    // leave the temporary file cut off; ignored, the write fails with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::string temporary = std::string(path) + ".tmp";
    const char* aside = temporary.c_str();
    const std::string notSaved = std::string(path) + " not saved: ";

    // A leftover temporary file is replaced, never written through: it may
    // be a link or a pipe someone put there. A folder that cannot be changed
    // refuses the removal even when there is nothing to remove: then the
    // creation below says what really failed.
    if (::unlink(aside) != 0 && errno != ENOENT) {
        const int error = errno;
        struct stat info {};
        if (::lstat(aside, &info) == 0) return Failed(notSaved + "cannot remove the old " + temporary, error);
    }
    const int file = ::open(aside, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file < 0) return Failed(notSaved + "cannot create " + temporary, errno);
    int error = WriteAll(file, bytes, count);
    std::string what = "cannot write " + temporary;
    errno = 0;
    if (error == 0 && flush(file) != 0) {
        error = ErrorOrIo();
        what = "cannot flush " + temporary;
    }
    if (::close(file) != 0 && error == 0) {
        error = errno;
        what = "cannot close " + temporary;
    }
    if (error == 0 && std::rename(aside, path) != 0) {
        error = errno;
        what = "cannot rename " + temporary + " to " + path;
    }
    if (error != 0) {
        ::unlink(aside);
        return Failed(notSaved + what, error);
    }
    // The rename itself lives in the folder.
    const std::string unsure = std::string(path) + " written, but its folder cannot be flushed";
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return Failed(unsure, errno);
    errno = 0;
    error = flush(folder) == 0 ? 0 : ErrorOrIo();
    ::close(folder);
    return error == 0 ? 0 : Failed(unsure, error);
}
