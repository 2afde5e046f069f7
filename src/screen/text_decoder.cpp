#include "screen/text_decoder.h"

#include <algorithm>
#include <cstring>

#include "platform/utf8.h"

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

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        return lower(x) == lower(y);
    });
}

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

void TextDecoder::decode(const std::uint8_t* bytes, std::size_t count, std::string& out) {
    std::size_t at = carried_ != 0 ? finishCarried(bytes, count, out) : 0;
    while (at < count) {
        const std::size_t asciiEnd = asciiRunEnd(bytes, at, count);
        out.append(asText(bytes + at, asciiEnd - at));
        at = asciiEnd;
        // The characters up to the next ASCII byte, handed over as one run.
        std::size_t end = at;
        utf8::Front f{utf8::Kind::ascii, 0};
        while (end < count) {
            f = utf8::front(bytes + end, count - end);
            if (f.kind != utf8::Kind::character) {
                break;
            }
            end += f.length;
        }
        if (end > at) {
            converter_.toCp437(asText(bytes + at, end - at), out);
        }
        at = end;
        if (at == count || f.kind == utf8::Kind::ascii) {
            continue;
        }
        if (f.kind == utf8::Kind::cut) {
            std::copy(bytes + at, bytes + count, carry_.begin());
            carried_ = count - at;
            return;
        }
        out += kNoForm;
        at += f.length;
    }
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
    converter_.toCp437(asText(carry_.data(), length), out);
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
