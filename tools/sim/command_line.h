// The command lines of the headless tools: numbers read from them, and words
// written into one a shell runs as printed.
#pragma once

#include <charconv>
#include <string>

// Digits only, the whole word.
template <typename T>
bool ParseNumber(const std::string& text, T& value) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// One word for a POSIX shell, whatever it holds but a line break (a line
// written for pasting cannot carry one).
inline std::string ShellWord(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
