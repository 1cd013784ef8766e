/*
 * Loads a script of key spans and replays it. Load turns each "PASSES KEY..." line into a +1
 * change at the first pass and a -1 change in the pass after the last, sorted by pass. Fill walks
 * those changes forward, keeping a count per key, so overlapping spans hold a key until the last
 * of them ends.
 */
#include "input_script.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <fstream>
#include <sstream>

#include "platform/kit.h"

namespace {

struct KeyName {
    const char* name;
    int code;
};

constexpr KeyName kKeys[] = {
    {"left", KIT_KEY_LEFT}, {"right", KIT_KEY_RIGHT}, {"up", KIT_KEY_UP}, {"down", KIT_KEY_DOWN},
    {"z", KIT_KEY_Z},       {"x", KIT_KEY_X},         {"c", KIT_KEY_C},   {"a", KIT_KEY_A},
    {"s", KIT_KEY_S},       {"d", KIT_KEY_D},         {"q", KIT_KEY_Q},   {"w", KIT_KEY_W},
    {"esc", KIT_KEY_ESCAPE}, {"space", KIT_KEY_SPACE},
};

// The whole word must be a number of at least 1: "0", "-5", "7x", an empty word or an out-of-range
// value fail.
bool ParsePass(const std::string& text, long& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= 1;
}

// "5" gives 5..5 and "3-7" gives 3..7; "7-3", "-3" and "3-" fail.
bool ParsePasses(const std::string& word, long& first, long& last) {
    const size_t dash = word.find('-');
    if (dash == std::string::npos) {
        if (!ParsePass(word, first)) return false;
        last = first;
        return true;
    }
    return ParsePass(word.substr(0, dash), first) && ParsePass(word.substr(dash + 1), last) &&
           first <= last;
}

}  // namespace

bool InputScript::Load(const std::string& path, std::string& error) {
    // A pipe is welcome (a script made on the fly); a folder or a device is not a script.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !(S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode))) {
        error = "no script file at " + Printable(path);
        return false;
    }
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + Printable(path);
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = Printable(path) + ":" + std::to_string(number) + ": ";
        // Everything from '#' on is dropped, and a line left blank is skipped.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        long first = 0;
        long last = 0;
        if (!ParsePasses(word, first, last)) {
            error = where + "bad passes '" + Printable(word, 40) + "'";
            return false;
        }
        int keys = 0;
        while (words >> word) {
            const auto key = std::find_if(std::begin(kKeys), std::end(kKeys),
                                          [&](const KeyName& k) { return word == k.name; });
            if (key == std::end(kKeys)) {
                error = where + "unknown key '" + Printable(word, 40) + "'";
                return false;
            }
            changes_.push_back({first, key->code, +1});
            // A span to LONG_MAX never ends, so no release is added, which also keeps last + 1
            // from overflowing.
            if (last < LONG_MAX) changes_.push_back({last + 1, key->code, -1});
            ++keys;
        }
        if (keys == 0) {
            error = where + "no keys";
            return false;
        }
        lastKeyPass_ = std::max(lastKeyPass_, last);
    }
    // Fill needs the changes in pass order. Order within a pass does not matter, as all of them
    // are summed before the keys are read.
    std::stable_sort(changes_.begin(), changes_.end(),
                     [](const Change& a, const Change& b) { return a.pass < b.pass; });
    return true;
}

void InputScript::Fill(long pass, HeadlessInput& input) {
    // Every change up to `pass` is applied, so passes may be skipped. With "3-5 z", Fill(4)
    // applies z's +1 and Fill(9) applies the -1 due at 6.
    while (nextChange_ < changes_.size() && changes_[nextChange_].pass <= pass) {
        const Change& change = changes_[nextChange_++];
        held_[change.key] += change.delta;
    }
    for (int code = 0; code < 256; ++code) input.keys[code] = held_[code] > 0;
}
