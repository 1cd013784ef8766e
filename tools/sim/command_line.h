// Numbers on the command line of the headless tools: digits only, the whole word.
#pragma once

#include <charconv>
#include <string>

template <typename T>
bool ParseNumber(const std::string& text, T& value) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}
