#include "key_script.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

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

// Called as the process dies (a sanitizer report, a crash): only write(2).
void WritePendingRun() {
    if (current != nullptr && current->file_ >= 0 && current->pendingLength_ > 0) {
        current->WriteText(current->pending_, current->pendingLength_);
        current->pendingLength_ = 0;
    }
}

int KeyScript::Code(int key) { return kKeys[key].code; }
const char* KeyScript::Name(int key) { return kKeys[key].name; }

bool KeyScript::Open(const std::string& path, const std::string& dir, uint32_t seed) {
    file_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file_ < 0) return false;
    std::error_code error;
    const bool hadSettings = std::filesystem::is_regular_file("init.dat", error);
    if (hadSettings) std::filesystem::copy_file("init.dat", path + ".init.dat",
                                                std::filesystem::copy_options::overwrite_existing, error);
    char header[1024];
    const int length = std::snprintf(
        header, sizeof header,
        "# vantrel-monkey seed %u in %s\n# replay: %s, then vantrel-sim --dir %s --seed %u --input %s\n", seed,
        dir.c_str(),
        hadSettings ? ("cp " + path + ".init.dat " + dir + "/init.dat").c_str() : ("rm -f " + dir + "/init.dat").c_str(),
        dir.c_str(), seed, path.c_str());
    if (length > 0) WriteText(header, std::min(sizeof header - 1, static_cast<size_t>(length)));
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
        WritePendingRun();
        keys_ = keys;
        runStart_ = pass;
    }
    FormatRun(pass);   // what a crash in this pass would still need
    lastPass_ = pass;
}

std::string KeyScript::Close() {
    if (file_ < 0) return "";
    FormatRun(lastPass_);
    WritePendingRun();
    current = nullptr;
    if (::close(file_) != 0 && error_ == 0) error_ = errno;
    file_ = -1;
    return error_ != 0 ? std::strerror(error_) : "";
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
