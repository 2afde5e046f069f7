#include "printing/char_translation.h"

#include "settings/settings_record.h"

namespace qv {

namespace {

struct BoxGroup {
    std::uint8_t codes[4];
    int count;
};

// Position in userBoxChars of each group; position 11 takes every other code.
constexpr BoxGroup kGroups[11] = {
    {{218, 213, 201, 214}, 4},  // top-left corner
    {{191, 184, 187, 183}, 4},  // top-right corner
    {{192, 212, 200, 211}, 4},  // bottom-left corner
    {{217, 190, 188, 189}, 4},  // bottom-right corner
    {{197, 216, 206, 215}, 4},  // cross
    {{179, 186, 0, 0}, 2},      // vertical line
    {{196, 205, 0, 0}, 2},      // horizontal line
    {{195, 198, 204, 199}, 4},  // left tee
    {{180, 181, 185, 182}, 4},  // right tee
    {{194, 209, 203, 210}, 4},  // top tee
    {{193, 207, 202, 208}, 4},  // bottom tee
};

constexpr int kOtherPosition = 11;

}  // namespace

TranslationTable boxTranslationTable(const SettingsRecord& settings) {
    const auto chars = settings.userBoxChars();
    TranslationTable table{};
    for (int c = 0; c < 256; ++c) {
        table[static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>(c < 127 ? c : chars[kOtherPosition]);
    }
    for (int g = 0; g < 11; ++g) {
        for (int i = 0; i < kGroups[g].count; ++i) {
            table[kGroups[g].codes[i]] = chars[static_cast<std::size_t>(g)];
        }
    }
    return table;
}

std::uint8_t translateChar(const SettingsRecord& settings, std::uint8_t c) {
    return boxTranslationTable(settings)[c];
}

}  // namespace qv
