#include "viewer/folded_pattern.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace qv::test {
namespace {

// The test's own letter case: ASCII letters and code page 437's pairs.
std::string folded(std::string_view text) {
    static constexpr std::pair<char, char> kPairs[] = {
        {'\x80', '\x87'}, {'\x9A', '\x81'}, {'\x90', '\x82'}, {'\x8E', '\x84'}, {'\x8F', '\x86'},
        {'\x92', '\x91'}, {'\x99', '\x94'}, {'\xA5', '\xA4'}, {'\xE4', '\xE5'}, {'\xE8', '\xED'},
    };
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c + 32);
        }
        for (const auto& [capital, small] : kPairs) {
            c = c == capital ? small : c;
        }
    }
    return out;
}

TEST(FoldedPattern, LettersOfBothCasesMatchAndNothingElse) {
    struct Case {
        std::string pattern, text;
        std::size_t at;
    };
    const std::size_t none = FoldedPattern::npos;
    const Case cases[] = {
        {"abc", "xxABCxx", 2},
        {"Printer", "the PRINTER port", 4},
        {"\x8E\x99\x9A", "x\x84\x94\x81", 1},  // ÄÖÜ finds äöü
        {"\x81", "\x9A", 0},                   // ü finds Ü
        {"\x87\x82\x86\x91\xA4", "\x80\x90\x8F\x92\xA5", 0},
        {"\xE5\xED", "\xE4\xE8", 0},  // σφ finds ΣΦ
        {"a", "\xA0\x83\x85", none},  // á â à are other letters
        {"e", "\x82", none},
        {"\x83", "\x83", 0},  // â has no capital in code page 437
        {"[", "{", none},     // not letters: 20h apart all the same
        {"@", "`", none},
        {"line", "lin", none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FoldedPattern(c.pattern).find(c.text), c.at) << c.pattern << " in " << c.text;
        EXPECT_EQ(FoldedPattern(c.pattern).findLast(c.text, c.text.size()), c.at) << c.pattern;
    }
}

TEST(FoldedPattern, FindsAsAPlainSearchOfTheFoldedTextFromEveryPlace) {
    // Few letters, so that matches and near matches come often, at every
    // place of the sixteen compared at once and in the tails after them.
    const std::string alphabet = "aAbB\x81\x9A\n ";
    std::mt19937 random(21);
    const auto pick = [&](std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i) {
            s += alphabet[random() % alphabet.size()];
        }
        return s;
    };
    for (int round = 0; round < 300; ++round) {
        const std::string text = pick(random() % 90);
        const std::string pattern = pick(1 + random() % 5);
        const FoldedPattern p(pattern);
        const std::string ft = folded(text), fp = folded(pattern);
        for (std::size_t from = 0; from <= text.size(); ++from) {
            ASSERT_EQ(p.find(text, from), ft.find(fp, from)) << round << " from " << from;
            const std::size_t last = from == 0 ? std::string::npos : ft.rfind(fp, from - 1);
            ASSERT_EQ(p.findLast(text, from), last) << round << " before " << from;
        }
    }
}

}  // namespace
}  // namespace qv::test
