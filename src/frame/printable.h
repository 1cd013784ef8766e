// Text from a file or the command line as it may be shown on a terminal.
#pragma once

#include <cstddef>
#include <string>

// Control and non-ASCII bytes as \xNN, cut after `longest` characters.
std::string Printable(const std::string& text, size_t longest = std::string::npos);
