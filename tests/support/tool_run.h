// The tests that run the project's tools as separate programs: shell
// quoting, reading what they wrote, and numbers from their state files.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// One word for the shell, whatever it holds.
inline std::string Quote(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The integer after "key": in a JSON text, or -1 when the key is missing.
inline long JsonNumber(const std::string& json, const std::string& key) {
    const size_t at = json.find("\"" + key + "\":");
    if (at == std::string::npos) return -1;
    return std::stol(json.substr(at + key.size() + 3));
}
