/*
 * Converts UTF-8 text to CP437 one character at a time. toCp437 copies ASCII straight through and
 * takes other characters from formOf, which fills its pages through convert on first use. convert
 * tries the exact converter, then the transliterating one, then settles for a question mark. The
 * converters and the cache are shared, unguarded state, so one object serves one thread at a time.
 */
#include "platform/host/posix/iconv_text.h"

#include <algorithm>

#include "platform/utf8.h"

namespace qv {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);  // what a failed iconv_open gives
constexpr char kNoForm = '?';

bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

}  // namespace

IconvText::IconvText()
    : exact_(iconv_open("CP437", "UTF-8")),
      nearest_(iconv_open("CP437//TRANSLIT", "UTF-8")),
      transliteration_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))) {}

IconvText::~IconvText() {
    for (iconv_t cd : {exact_, nearest_}) {
        if (cd != kNoConverter) {
            iconv_close(cd);
        }
    }
    if (transliteration_ != static_cast<locale_t>(nullptr)) {
        freelocale(transliteration_);
    }
}

bool IconvText::run(iconv_t cd, const std::uint8_t* character, std::size_t length, Form& form) {
    if (cd == kNoConverter) {
        return false;
    }
    // Puts the converter back in its initial state, so nothing left from an earlier character,
    // failed or not, affects this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(reinterpret_cast<const char*>(character));
    std::size_t inLeft = length;
    char* out = form.bytes.data();
    std::size_t outLeft = form.bytes.size();
    // A positive result counts inexact conversions and is accepted. Input left over, no output, or
    // a form longer than the 14 bytes of the buffer counts as a failure.
    if (iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0 ||
        out == form.bytes.data()) {
        return false;
    }
    form.length = static_cast<std::uint8_t>(out - form.bytes.data());
    return true;
}

// The result has a length of at least 1 on every path. formOf relies on this, since a length of 0
// marks a character not asked yet.
IconvText::Form IconvText::convert(const std::uint8_t* character, std::size_t length) {
    Form form;
    if (run(exact_, character, length, form)) {
        form.exact = true;
    } else {
        // The transliteration is the thread's locale's, asked while converting.
        const locale_t previous = transliteration_ != static_cast<locale_t>(nullptr)
                                      ? uselocale(transliteration_)
                                      : static_cast<locale_t>(nullptr);
        const bool converted = run(nearest_, character, length, form);
        if (previous != static_cast<locale_t>(nullptr)) {
            uselocale(previous);
        }
        if (!converted) {
            form.length = 1;
            form.bytes[0] = kNoForm;
        }
    }
    // A control byte in the output only ever comes from that byte in the text.
    const auto end = form.bytes.begin() + form.length;
    if (std::any_of(form.bytes.begin(), end, isControl)) {
        std::replace_if(form.bytes.begin(), end, isControl, kNoForm);
        form.exact = false;
    }
    return form;
}

// The code point's high byte picks the page and its low byte the entry: U+20AC is entry 0xAC of
// page 0x20. A reference to beyondPlane_ holds its value only until the next character above
// U+FFFF.
const IconvText::Form& IconvText::formOf(const std::uint8_t* character, std::size_t length) {
    const char32_t cp = utf8::codePoint(character, length);
    if (cp > 0xFFFF) {
        beyondPlane_ = convert(character, length);
        return beyondPlane_;
    }
    std::unique_ptr<Page>& page = pages_[cp >> 8];
    if (!page) {
        page = std::make_unique<Page>();
    }
    Form& form = (*page)[cp & 0xFF];
    if (form.length == 0) {
        form = convert(character, length);
    }
    return form;
}

// Appends to out without clearing it. The result is true only if every character had an exact
// form, so an empty text gives true.
bool IconvText::toCp437(std::string_view text, std::string& out) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    bool exact = true;
    for (std::size_t at = 0; at < text.size();) {
        const utf8::Front f = utf8::front(bytes + at, text.size() - at);
        if (f.kind == utf8::Kind::character) {
            const Form& form = formOf(bytes + at, f.length);
            out.append(form.bytes.data(), form.length);
            exact = exact && form.exact;
        } else if (f.kind == utf8::Kind::ascii) {
            out += text[at];
        } else {
            // A malformed sequence costs one question mark for each piece that utf8::front
            // measures off, and the loop goes on after it.
            out += kNoForm;
            exact = false;
        }
        at += f.length;
    }
    return exact;
}

}  // namespace qv
