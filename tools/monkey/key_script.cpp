#include "key_script.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "command_line.h"
#include "platform/kit.h"

extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

struct Key {
    const char* name;
    int code;
};
constexpr Key kKeys[KeyScript::kKeyCount] = {
    {"left", KIT_KEY_LEFT}, {"right", KIT_KEY_RIGHT}, {"up", KIT_KEY_UP}, {"down", KIT_KEY_DOWN},
    {"z", KIT_KEY_Z},       {"x", KIT_KEY_X},         {"c", KIT_KEY_C},   {"a", KIT_KEY_A},
    {"s", KIT_KEY_S},       {"d", KIT_KEY_D},         {"q", KIT_KEY_Q},   {"w", KIT_KEY_W},
    {"esc", KIT_KEY_ESCAPE}, {"space", KIT_KEY_SPACE},
};

KeyScript* current = nullptr;

void OnFatalSignal(int signal) {
    WritePendingRun();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

// The width kept in the head for the passes to replay: any long fits.
constexpr int kPassesWidth = 20;

// Called as the process dies (a sanitizer report, a crash): only write(2).
void WritePendingRun() {
    if (current == nullptr || current->file_ < 0) return;
    current->WritePending();
    current->WritePasses(current->lastPass_);   // the run ends in the pass it died in
}

void KeyScript::WritePending() {
    if (pendingLength_ > 0) {
        WriteText(pending_, pendingLength_);
        pendingLength_ = 0;
    }
}

int KeyScript::Code(int key) { return kKeys[key].code; }
const char* KeyScript::Name(int key) { return kKeys[key].name; }

bool KeyScript::Open(const std::string& path, const Replay& replay) {
    file_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file_ < 0) return false;
    std::error_code error;
    const bool hadSettings = std::filesystem::is_regular_file("init.dat", error);
    if (hadSettings) std::filesystem::copy_file("init.dat", path + ".init.dat",
                                                std::filesystem::copy_options::overwrite_existing, error);
    // A --dir that starts with a dash would be an option to rm and cp.
    const std::string settings = (replay.dir[0] == '-' ? "./" : "") + replay.dir + "/init.dat";
    replay_ = (hadSettings ? "cp " + ShellWord(path + ".init.dat") + " " + ShellWord(settings)
                           : "rm -f " + ShellWord(settings)) +
              " && " + ShellWord(replay.sim) + " --dir " + ShellWord(replay.dir) + " --seed " +
              std::to_string(replay.seed) + " --input " + ShellWord(path) + (replay.draw ? "" : " --no-draw") +
              " --frames ";
    // The replay's passes are known only at the end: the head keeps room for
    // them, a quoted "?" until then (bare, the shell would take it for a file name).
    const std::string head = "# vantrel-monkey seed " + std::to_string(replay.seed) + " in " + replay.dir +
                             "\n# replay: " + replay_;
    passesAt_ = static_cast<long>(head.size());
    const std::string line = head + "'?'" + std::string(kPassesWidth - 3, ' ') + "\n";
    WriteText(line.data(), line.size());
    current = this;
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(WritePendingRun);
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(signal, OnFatalSignal);
    return true;
}

void KeyScript::FormatRun(long last) {
    pendingLength_ = 0;
    if (keys_ == 0) return;
    int n = std::snprintf(pending_, sizeof pending_, "%ld-%ld", runStart_, last);
    for (int k = 0; k < kKeyCount && n > 0 && static_cast<size_t>(n) < sizeof pending_ - 8; ++k)
        if ((keys_ >> k) & 1) n += std::snprintf(pending_ + n, sizeof pending_ - n, " %s", kKeys[k].name);
    if (n > 0 && static_cast<size_t>(n) < sizeof pending_ - 1) {
        pending_[n++] = '\n';
        pendingLength_ = static_cast<size_t>(n);
    }
}

void KeyScript::Hold(long pass, uint16_t keys) {
    if (keys != keys_) {
        FormatRun(pass - 1);
        WritePending();
        keys_ = keys;
        runStart_ = pass;
    }
    FormatRun(pass);   // what a crash in this pass would still need
    lastPass_ = pass;
}

std::string KeyScript::Close(long passes) {
    if (file_ < 0) return "";
    FormatRun(lastPass_);
    WritePending();
    WritePasses(passes);
    current = nullptr;
    if (::close(file_) != 0 && error_ == 0) error_ = errno;
    file_ = -1;
    return error_ != 0 ? std::strerror(error_) : "";
}

// Signal-safe: the digits by hand, pwrite(2) over the room kept in the head.
void KeyScript::WritePasses(long passes) {
    if (passesAt_ < 0 || passes < 0) return;
    char digits[kPassesWidth];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + passes % 10);
        passes /= 10;
    } while (passes > 0 && n < kPassesWidth);
    char field[kPassesWidth];
    for (int i = 0; i < kPassesWidth; ++i) field[i] = i < n ? digits[n - 1 - i] : ' ';
    if (::pwrite(file_, field, sizeof field, passesAt_) != static_cast<ssize_t>(sizeof field) && error_ == 0)
        error_ = errno != 0 ? errno : EIO;
}

// Signal-safe: write(2) only, and the first error kept for Close.
void KeyScript::WriteText(const char* text, size_t length) {
    while (length > 0) {
        const ssize_t put = ::write(file_, text, length);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (error_ == 0) error_ = put < 0 ? errno : ENOSPC;
            return;
        }
        text += put;
        length -= static_cast<size_t>(put);
    }
}
