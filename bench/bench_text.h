// The text the in-process benches work on: the file QV_BENCH_FILE names (the
// comparison scripts pass one made by bench/make_text.py), or else 8 MB of the
// same kind made here: lines of 0 to 13 words, one in ten opening with a tab.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace bench {

inline constexpr std::size_t kMadeTextSize = 8u << 20;

inline std::string makeText(std::size_t size) {
    static const char* words[] = {"alpha", "beta", "gamma",   "the",  "of", "printer",
                                  "line",  "page", "margin,", "end.", "x",  "format"};
    std::mt19937 random(1);
    std::string text;
    text.reserve(size + 128);
    while (text.size() < size) {
        const int n = static_cast<int>(random() % 14);
        if (random() % 10 == 0)
            text += '\t';
        for (int i = 0; i < n; ++i) {
            if (i)
                text += ' ';
            text += words[random() % 12];
        }
        text += '\n';
    }
    return text;
}

inline std::string loadText() {
    if (const char* path = std::getenv("QV_BENCH_FILE")) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    return makeText(kMadeTextSize);
}

}  // namespace bench
