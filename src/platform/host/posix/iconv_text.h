// The C library's iconv as the text converter: CP437//TRANSLIT under the
// C.UTF-8 locale, whose transliteration gives the nearest forms whatever the
// user's own locale is. Each character's answer is kept, so a character meets
// iconv once however often the text holds it.
#pragma once

#include <iconv.h>
#include <locale.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/text_converter.h"

namespace qv {

class IconvText final : public TextConverter {
public:
    IconvText();
    ~IconvText() override;
    IconvText(const IconvText&) = delete;
    IconvText& operator=(const IconvText&) = delete;

    bool toCp437(std::string_view text, std::string& out) override;

private:
    struct Form {
        std::uint8_t length = 0;  // 0: not asked yet
        bool exact = false;
        std::array<char, 14> bytes{};
    };
    using Page = std::array<Form, 256>;

    Form convert(const std::uint8_t* character, std::size_t length);
    bool run(iconv_t cd, const std::uint8_t* character, std::size_t length, Form& form);
    const Form& formOf(const std::uint8_t* character, std::size_t length);

    iconv_t exact_;
    iconv_t nearest_;
    locale_t transliteration_;
    // The Basic Multilingual Plane, a page of 256 code points at a time;
    // characters beyond it are rare enough to ask iconv each time.
    std::array<std::unique_ptr<Page>, 256> pages_;
    Form beyondPlane_;
};

}  // namespace qv
