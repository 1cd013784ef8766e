/*
 * Copies printable ASCII as it is and writes every other byte as a backslash-x escape. Example: a
 * newline byte becomes \x0a.
 */
#include "frame/printable.h"

std::string Printable(const std::string& text, size_t longest) {
    std::string shown;
    for (size_t i = 0; i < text.size() && i < longest; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            shown += static_cast<char>(c);
        } else {
            static constexpr char kHex[] = "0123456789abcdef";
            shown += "\\x";
            shown += kHex[c >> 4];
            shown += kHex[c & 15];
        }
    }
    // `longest` counts input bytes, so ten bytes with longest 4 show four bytes and "...".
    if (text.size() > longest) shown += "...";
    return shown;
}
