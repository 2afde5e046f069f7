// A TextSink that collects what is written, as the screen or as print output.
#pragma once

#include <string>

#include "screen/number_text.h"

namespace qv::test {

class StringSink : public TextSink {
public:
    explicit StringSink(bool print = false) : print_(print) {}
    void put(std::uint8_t ch) override { text += static_cast<char>(ch); }
    bool forPrint() const override { return print_; }
    std::string text;

private:
    bool print_;
};

}  // namespace qv::test
