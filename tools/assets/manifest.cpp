/*
 * Turns the manifest text into AssetRow records, and maps a game path to a path below the output
 * folder. ParseManifest reads the text line by line and skips blank lines and lines starting with
 * '#'. It takes the first remaining line as the header, then splits each later line into five
 * tab-separated columns and checks sounds and pictures by different rules. The first bad row stops
 * parsing, with an error naming its line. Split, ParsePair and Lower are its helpers.
 */
#include "manifest.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

namespace {

// Keeps empty fields: "a\t\tb" gives three parts, and an empty string gives one empty part, so a
// caller can always read element 0.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char ch : s) {
        if (ch == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    out.push_back(cur);
    return out;
}

// "12x34" -> 12, 34 (both positive).
bool ParsePair(const std::string& s, int& a, int& b) {
    const size_t x = s.find('x');
    // Rejects a missing 'x', an empty left side ("x12") and an empty right side ("12x").
    if (x == std::string::npos || x == 0 || x + 1 >= s.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (i != x && !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    a = std::stoi(s.substr(0, x));
    b = std::stoi(s.substr(x + 1));
    // Only digits have passed, so neither number can be negative; the range check then limits each
    // one to 1..8192.
    return a > 0 && b > 0 && a <= 8192 && b <= 8192;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

bool ParseManifest(const std::string& text, std::vector<AssetRow>& rows, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool header = false;
    std::set<std::string> seen;   // the game's lookup ignores case, so must we
    while (std::getline(in, line)) {
        ++number;
        // Drops the carriage return of a CRLF file, so a blank line there still counts as empty.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (!header) {   // the column names
            header = true;
            continue;
        }
        const std::vector<std::string> cols = Split(line, '\t');
        auto fail = [&](const std::string& why) {
            error = "manifest line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (cols.size() != 5) return fail("expected 5 tab-separated columns");
        AssetRow row;
        row.line = number;
        row.path = cols[0];
        row.kind = cols[1];
        if (row.path.empty() || row.path.find('/') != std::string::npos || row.path.find("..") != std::string::npos)
            return fail("bad path");
        // With no '.', find_last_of gives npos and npos + 1 wraps to 0, so ext is the whole
        // lowered path and the extension checks below fail.
        const std::string ext = Lower(row.path.substr(row.path.find_last_of('.') + 1));
        if (row.IsSound()) {
            if (ext != "mp3") return fail("a sound must be .mp3");
            if (cols[2] != "-") return fail("a sound has no pieces");
            const std::string& len = cols[3];
            // "250ms" passes: there must be at least one char before the two-letter suffix, and
            // the loop below requires each such char to be a digit.
            if (len.size() < 3 || len.substr(len.size() - 2) != "ms") return fail("length must be NNNms");
            for (size_t i = 0; i + 2 < len.size(); ++i)
                if (!std::isdigit(static_cast<unsigned char>(len[i]))) return fail("length must be NNNms");
            row.lengthMs = std::stoi(len.substr(0, len.size() - 2));
            if (row.lengthMs < 50 || row.lengthMs > 600000) return fail("length out of range");
        } else {
            if (ext != "bmp" && ext != "png") return fail("a picture must be .bmp or .png");
            if (!ParsePair(cols[2], row.across, row.down)) return fail("pieces must be AxD");
            if (!ParsePair(cols[3], row.width, row.height)) return fail("piece size must be WxH");
        }
        // Split always gives at least one part, so fields[0] exists: "a b|One|Two" gives args
        // {"a","b"} and labels {"One","Two"}.
        std::vector<std::string> fields = Split(cols[4], '|');
        std::istringstream words(fields[0]);
        for (std::string w; words >> w;) row.args.push_back(w);
        row.labels.assign(fields.begin() + 1, fields.end());
        // A duplicate is caught only after the row passes every other check, so its message names
        // the later line.
        if (!seen.insert(Lower(row.path)).second) return fail("path listed twice");
        rows.push_back(std::move(row));
    }
    if (!header) {
        error = "manifest has no header line";
        return false;
    }
    return true;
}

std::string DiskPath(const std::string& gamePath) {
    std::string p = gamePath;
    // "img\\stage\\item.bmp" becomes "img/stage/item.bmp"; nothing else in the path changes.
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}
