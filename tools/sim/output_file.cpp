/*
 * Checks before a run that each output path can be written, without altering an existing file or
 * leaving a new one behind. Closes files reporting the first write, flush or close error.
 */
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "frame/printable.h"

std::string CannotWrite(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    // Without O_TRUNC an existing file keeps its bytes. A missing one is created exclusively and
    // then unlinked.
    int file = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    bool made = false;
    if (file < 0 && errno == ENOENT) {
        file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        made = file >= 0;
    }
    if (file < 0) return std::strerror(errno);
    ::close(file);
    if (made) ::unlink(path.c_str());
    return "";
}

bool OutputsCanBeWritten(const char* tool, const std::vector<std::pair<std::string, std::string>>& outputs) {
    for (const auto& [option, path] : outputs) {
        if (path.empty()) continue;
        if (const std::string why = CannotWrite(path); !why.empty()) {
            std::fprintf(stderr, "%s: cannot write %s %s: %s\n", tool, option.c_str(), Printable(path).c_str(),
                         why.c_str());
            return false;
        }
    }
    return true;
}

std::string CloseWritten(std::FILE* file, int firstError) {
    int error = firstError;
    if (std::ferror(file) != 0 && error == 0) error = EIO;   // a failed write whose cause nobody kept
    // errno is cleared so a stale value is not reported. fclose still runs after an earlier error.
    errno = 0;
    if (std::fflush(file) != 0 && error == 0) error = errno != 0 ? errno : EIO;
    if (std::fclose(file) != 0 && error == 0) error = errno != 0 ? errno : EIO;
    return error != 0 ? std::strerror(error) : "";
}
