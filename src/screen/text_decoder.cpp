#include "screen/text_decoder.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/utf8.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__GNUC__)
#define QV_LATIN_BLOCKS 1
#include <tmmintrin.h>
#endif

namespace qv {

namespace {

constexpr std::string_view kChoiceVariable = "QUENVARIL_TEXT=";
constexpr char kNoForm = '?';

// The end of the run of ASCII bytes from at, eight bytes at a time.
std::size_t asciiRunEnd(const std::uint8_t* bytes, std::size_t at, std::size_t count) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    while (at + 8 <= count) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + at, sizeof word);
        if ((word & kHighBits) != 0) {
            break;
        }
        at += 8;
    }
    while (at < count && bytes[at] < 0x80) {
        ++at;
    }
    return at;
}

std::string_view asText(const std::uint8_t* bytes, std::size_t count) {
    return {reinterpret_cast<const char*>(bytes), count};
}

// Bit i set: bytes[i] is 80h or above, for 64 bytes.
std::uint64_t highBytes(const std::uint8_t* bytes) {
    std::uint64_t mask = 0;
#ifdef __SSE2__
    const auto* lanes = reinterpret_cast<const __m128i*>(bytes);
    for (int i = 0; i < 4; ++i) {
        const auto lane = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_loadu_si128(lanes + i)));
        mask |= std::uint64_t{lane} << (16 * i);
    }
#else
    for (std::size_t i = 0; i < 64; ++i) {
        mask |= static_cast<std::uint64_t>(bytes[i] >> 7) << i;
    }
#endif
    return mask;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        return lower(x) == lower(y);
    });
}

#ifdef QV_LATIN_BLOCKS
#define QV_SSSE3 __attribute__((target("ssse3,popcnt")))

// Entry m: the lanes of 0 to 7 whose bit in m is clear, in order, for
// dropping the lead bytes of a lane's characters with one shuffle.
constexpr auto kKeptLanes = [] {
    std::array<std::array<std::uint8_t, 8>, 256> kept{};
    for (unsigned dropped = 0; dropped < 256; ++dropped) {
        std::uint8_t n = 0;
        for (std::uint8_t lane = 0; lane < 8; ++lane) {
            if ((dropped >> lane & 1U) == 0) {
                kept[dropped][n++] = lane;
            }
        }
    }
    return kept;
}();

QV_SSSE3 __m128i keptLanes(unsigned dropped, char offset) {
    return _mm_add_epi8(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kKeptLanes[dropped].data())),
        _mm_set1_epi8(offset));
}

// Stores the lanes of text whose bit in dropped is clear, one after the other,
// at out (16 bytes are written); answers the end of those kept.
QV_SSSE3 char* storeKept(__m128i text, unsigned dropped, char* out) {
    const unsigned low = dropped & 0xFFU;
    const unsigned high = dropped >> 8;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(text, keptLanes(low, 0)));
    out += 8 - __builtin_popcount(low);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(text, keptLanes(high, 8)));
    return out + 8 - __builtin_popcount(high);
}

// A table of 128 bytes held as 16-byte differences of its rows, so that a
// lookup is a shuffle per row: lanes whose index has passed a row's start
// add (by xor) that row's difference from the one before. The upper half
// (C3h leads, the letters) is held again on its own for a shorter lookup.
struct LatinTable {
    // Arrays of C: std::array would drop the vector type's attributes.
    __m128i rowDifference[8];
    __m128i upperDifference[4];

    QV_SSSE3 explicit LatinTable(const std::uint8_t* forms) {
        __m128i before = _mm_setzero_si128();
        for (std::size_t row = 0; row < 8; ++row) {
            const __m128i current = _mm_load_si128(reinterpret_cast<const __m128i*>(forms) + row);
            rowDifference[row] = _mm_xor_si128(current, before);
            before = current;
        }
        upperDifference[0] = _mm_load_si128(reinterpret_cast<const __m128i*>(forms) + 4);
        std::copy(rowDifference + 5, rowDifference + 8, upperDifference + 1);
    }

    // index holds 0 to 127 in every lane; 64 or more where upperOnly.
    QV_SSSE3 __m128i lookUp(__m128i index, bool upperOnly) const {
        return upperOnly ? lookUpRows(upperDifference, 4, index, 4)
                         : lookUpRows(rowDifference, 8, index, 0);
    }

    QV_SSSE3 static __m128i lookUpRows(const __m128i* rows, int count, __m128i index, int first) {
        __m128i found = _mm_setzero_si128();
        for (int row = 0; row < count; ++row) {
            const __m128i fromRow =
                _mm_sub_epi8(index, _mm_set1_epi8(static_cast<char>(16 * (first + row))));
            // negative before the row: the shuffle gives 0
            found = _mm_xor_si128(found, _mm_shuffle_epi8(rows[row], fromRow));
        }
        return found;
    }
};

// Takes 16 bytes at a time from chunk while they hold only ASCII and
// characters of U+0080 to U+00FF (lead C2h or C3h) whose single-byte form is
// in forms. Each character's form takes the place of its continuation byte,
// found with the byte before it, and its lead is dropped: so a block always
// moves on by 16, and the next read never waits for this one. Reads and
// writes 16 bytes at a time up to last; answers where it stopped, at the
// lead of a character the last block cut.
QV_SSSE3 const std::uint8_t* takeLatinBlocks(const std::uint8_t* chunk, const std::uint8_t* last,
                                             const std::uint8_t* forms, char*& text) {
    const LatinTable table(forms);
    char* out = text;
    __m128i before = _mm_setzero_si128();
    unsigned leadBefore = 0;  // the last lane of the block before was a lead
    for (; chunk <= last; chunk += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk));
        const __m128i shifted = _mm_alignr_epi8(bytes, before, 15);  // lane i: the byte before it
        const auto high = static_cast<unsigned>(_mm_movemask_epi8(bytes));
        const auto leads = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(
            _mm_and_si128(bytes, _mm_set1_epi8(-2)), _mm_set1_epi8(static_cast<char>(0xC2)))));
        const __m128i continuationLanes = _mm_cmplt_epi8(bytes, _mm_set1_epi8(-64));  // 80h to BFh
        const auto continuations = static_cast<unsigned>(_mm_movemask_epi8(continuationLanes));
        if (high != (leads | continuations) ||
            continuations != (((leads << 1) | leadBefore) & 0xFFFFU)) {
            break;
        }
        // The code point less 80h: the lead's low bit and the continuation's six.
        const __m128i index =
            _mm_or_si128(_mm_and_si128(_mm_slli_epi16(shifted, 6), _mm_set1_epi8(0x40)),
                         _mm_and_si128(bytes, _mm_set1_epi8(0x3F)));
        const bool lettersOnly =  // no lead C2h: every code point is C0h or more
            _mm_movemask_epi8(_mm_cmpeq_epi8(shifted, _mm_set1_epi8(static_cast<char>(0xC2)))) == 0;
        const __m128i form = table.lookUp(index, lettersOnly);
        const __m128i unknown = _mm_cmpeq_epi8(_mm_min_epu8(form, _mm_set1_epi8(1)), form);
        if ((static_cast<unsigned>(_mm_movemask_epi8(unknown)) & continuations) != 0) {
            break;
        }
        const __m128i converted = _mm_or_si128(_mm_and_si128(continuationLanes, form),
                                               _mm_andnot_si128(continuationLanes, bytes));
        out = storeKept(converted, leads, out);
        before = bytes;
        leadBefore = leads >> 15;
    }
    text = out;
    return chunk - leadBefore;
}

bool hasLatinBlocks() {
    return __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
}
#endif

}  // namespace

TextChoice textChoiceOf(std::string_view environmentBlock) {
    for (std::size_t at = 0; at < environmentBlock.size();) {
        const std::size_t end = std::min(environmentBlock.find('\0', at), environmentBlock.size());
        const std::string_view entry = environmentBlock.substr(at, end - at);
        at = end + 1;
        if (!entry.starts_with(kChoiceVariable)) {
            continue;
        }
        const std::string_view value = entry.substr(kChoiceVariable.size());
        if (equalIgnoringCase(value, "cp437")) {
            return TextChoice::cp437;
        }
        if (equalIgnoringCase(value, "utf-8") || equalIgnoringCase(value, "utf8")) {
            return TextChoice::utf8;
        }
        return TextChoice::automatic;
    }
    return TextChoice::automatic;
}

bool readsAsUtf8(std::span<const std::uint8_t> sample) {
    bool multibyte = false;
    for (std::size_t at = 0; at < sample.size();) {
        at = asciiRunEnd(sample.data(), at, sample.size());
        if (at == sample.size()) {
            break;
        }
        const utf8::Front f = utf8::front(sample.data() + at, sample.size() - at);
        if (f.kind == utf8::Kind::invalid) {
            return false;
        }
        if (f.kind == utf8::Kind::cut) {
            break;
        }
        multibyte = true;
        at += f.length;
    }
    return multibyte;
}

TextEncoding encodingOf(TextChoice choice, std::span<const std::uint8_t> sample) {
    switch (choice) {
        case TextChoice::cp437:
            return TextEncoding::cp437;
        case TextChoice::utf8:
            return TextEncoding::utf8;
        case TextChoice::automatic:
            break;
    }
    return readsAsUtf8(sample) ? TextEncoding::utf8 : TextEncoding::cp437;
}

std::string nameReading(std::string_view hostName, TextConverter& converter) {
    if (!utf8::valid(hostName)) {
        return std::string(hostName);
    }
    std::string name;
    converter.toCp437(hostName, name);
    return name;
}

// ---------------------------------------------------------------- TextDecoder

TextDecoder::TextDecoder(TextConverter& converter) : converter_(converter) {
#ifdef QV_LATIN_BLOCKS
    latinBlocks_ = hasLatinBlocks();
#endif
}

// The output grows by at most a byte for each byte taken, except where a
// character's form is longer than its UTF-8: room for the rest of the input
// and a chunk more is kept at the end of out all along, and added to for
// such a form.
void TextDecoder::decode(const std::uint8_t* bytes, std::size_t count, std::string& out) {
    std::size_t at = carried_ != 0 ? finishCarried(bytes, count, out) : 0;
    std::size_t end = out.size();
    out.resize(end + (count - at) + kChunk);
    char* text = out.data();  // held here: a store through out would make it read again
    while (at < count) {
        if (count - at >= 2 * kChunk) {
            takeChunks(bytes, count, at, text, end);
        }
        at = copyAscii(bytes, at, count, text, end);
        if (at == count) {
            break;
        }
        if (std::size_t length = 0; knownCharacter(bytes + at, count - at, length, text[end])) {
            ++end;
            at += length;
            continue;
        }
        const utf8::Front f = utf8::front(bytes + at, count - at);
        if (f.kind == utf8::Kind::cut) {
            std::copy(bytes + at, bytes + count, carry_.begin());
            carried_ = count - at;
            break;
        }
        const std::string_view form = f.kind == utf8::Kind::character
                                          ? formOf(bytes + at, f.length)
                                          : std::string_view(&kNoForm, 1);
        if (form.size() > f.length) {
            out.resize(out.size() + form.size() - f.length);
            text = out.data();
        }
        std::memcpy(text + end, form.data(), form.size());
        end += form.size();
        at += f.length;
    }
    out.resize(end);
}

// Chunks of 64 bytes, taken by a mask of each chunk rather than by looking at
// each byte: with a letter every few bytes, a branch on each byte would be a
// guess that often fails. A known character's bytes are all 80h or above, so
// it clears as many bits of the mask as it has bytes; the ASCII before it is
// copied by stores of a fixed length (decode keeps room for what they write
// past the end). Goes on while two chunks' length is left, so that a
// character may run past a chunk's end; stops at a character the rest of
// decode takes. Where the processor has the shuffles, runs of letters go
// 16 bytes at a time (takeLatinBlocks) and the masks take what they leave.
void TextDecoder::takeChunks(const std::uint8_t* bytes, std::size_t count, std::size_t& at,
                             char* text, std::size_t& end) const {
    const std::uint8_t* chunk = bytes + at;
    const std::uint8_t* const last = bytes + count - 2 * kChunk;
    char* out = text + end;  // locals: stores through the references would be kept in memory
    for (; chunk <= last; chunk += kChunk) {
#ifdef QV_LATIN_BLOCKS
        if (latinBlocks_) {
            chunk = takeLatinBlocks(chunk, last, latinForms_.data(), out);
            if (chunk > last) {
                break;
            }
        }
#endif
        std::uint64_t high = highBytes(chunk);
        std::size_t from = 0;  // the first byte of the chunk not yet taken
        while (high != 0) {
            const auto lead = static_cast<std::size_t>(std::countr_zero(high));
            std::memcpy(out, chunk + from, kChunk);  // the ASCII before it
            out += lead - from;
            std::size_t length = 0;
            if (!knownCharacter(chunk + lead, 2 * kChunk - lead, length, *out)) [[unlikely]] {
                chunk += lead;
                at = static_cast<std::size_t>(chunk - bytes);
                end = static_cast<std::size_t>(out - text);
                return;
            }
            ++out;
            from = lead + length;
            high &= high - 1;
            high &= high - 1;
            if (length == 3) [[unlikely]] {
                high &= high - 1;
            }
        }
        if (from < kChunk) {
            std::memcpy(out, chunk + from, kChunk);
            out += kChunk - from;
        } else {
            chunk += from - kChunk;  // the last character ran past the chunk
        }
    }
    at = static_cast<std::size_t>(chunk - bytes);
    end = static_cast<std::size_t>(out - text);
}

// A two- or three-byte character whose single-byte form is known, the most
// frequent case; false for anything else. bytes start with 80h or above.
bool TextDecoder::knownCharacter(const std::uint8_t* bytes, std::size_t available,
                                 std::size_t& length, char& single) const {
    const std::uint8_t lead = bytes[0];
    std::uint8_t form = 0;
    if (lead < 0xE0) [[likely]] {
        if (available < 2) {
            return false;
        }
        length = 2;
        form = twoByteForms_[pairIndex(bytes)];
    } else if (lead <= 0xEF && available >= 3 && utf8::continues(lead, 1, bytes[1]) &&
               (bytes[2] & 0xC0) == 0x80) {
        length = 3;
        form = threeByteForms_[utf8::codePoint(bytes, 3)];
    } else {
        return false;
    }
    single = static_cast<char>(form);
    return form > kSeveralBytes;
}

std::size_t TextDecoder::copyAscii(const std::uint8_t* bytes, std::size_t at, std::size_t count,
                                   char* text, std::size_t& end) {
    const std::size_t asciiEnd = asciiRunEnd(bytes, at, count);
    std::memcpy(text + end, bytes + at, asciiEnd - at);
    end += asciiEnd - at;
    return asciiEnd;
}

// The converter's answer, kept where it is a single byte so that the next
// time the character needs no call.
std::string_view TextDecoder::formOf(const std::uint8_t* character, std::size_t length) {
    form_.clear();
    converter_.toCp437(asText(character, length), form_);
    const std::uint8_t single =
        form_.size() == 1 ? static_cast<std::uint8_t>(form_[0]) : kSeveralBytes;
    if (length == 2) {
        twoByteForms_[pairIndex(character)] = single;
        if (character[0] <= 0xC3) {
            latinForms_[utf8::codePoint(character, length) - 0x80] = single;
        }
    } else if (length == 3) {
        threeByteForms_[utf8::codePoint(character, length)] = single;
    }
    return form_;
}

std::size_t TextDecoder::finishCarried(const std::uint8_t* bytes, std::size_t count,
                                       std::string& out) {
    const std::size_t length = utf8::sequenceLength(carry_[0]);
    std::size_t taken = 0;
    for (; carried_ < length; ++carried_, ++taken) {
        if (taken == count) {
            return taken;  // still cut: the next piece goes on with it
        }
        if (!utf8::continues(carry_[0], carried_, bytes[taken])) {
            out += kNoForm;  // the byte that broke it is read afresh
            carried_ = 0;
            return taken;
        }
        carry_[carried_] = bytes[taken];
    }
    out += formOf(carry_.data(), length);
    carried_ = 0;
    return taken;
}

void TextDecoder::finish(std::string& out) {
    if (carried_ != 0) {
        out += kNoForm;
        carried_ = 0;
    }
}

}  // namespace qv
