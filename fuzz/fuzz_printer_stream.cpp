// Random printer codes, page lengths and streams through the page renderer's
// reader, in pieces of random sizes: it must never crash, hang or overrun, and
// every glyph must land on its sheet, within the print line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/host/pdf/printer_stream_reader.h"

namespace {

class CheckedSheets : public qv::pdf::SheetSink {
public:
    explicit CheckedSheets(unsigned rows) : rows_(rows) {}
    bool sheet(const std::vector<qv::pdf::PrintedGlyph>& glyphs) override {
        // A sheet is bounded by its cells, however many backspaces pile up.
        if (glyphs.empty() || glyphs.size() > rows_ * 132u * 8u)
            std::abort();
        for (const auto& g : glyphs) {
            const std::uint32_t cell = g.face & qv::pdf::kCompressed ? 80 : 132;
            if (g.row >= rows_ || g.x + cell > qv::pdf::kLineUnits || g.ch < 32 || g.ch == 255)
                std::abort();
        }
        return true;
    }

private:
    unsigned rows_;
};

// A code slot from the input: a length byte (0 to 9) and that many bytes.
std::vector<std::uint8_t> takeCode(const std::uint8_t*& data, std::size_t& size) {
    std::vector<std::uint8_t> code;
    if (size == 0)
        return code;
    std::size_t length = *data++ % 10;
    --size;
    for (; length > 0 && size > 0; --length, --size)
        code.push_back(*data++);
    return code;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    qv::PrintJobInfo form;
    form.pageLength = static_cast<unsigned>(data[0] | (data[1] << 8));
    form.compressOn = (data[2] & 1) != 0;
    form.picaOn = (data[2] & 2) != 0;
    form.nlqOn = (data[2] & 4) != 0;
    data += 3;
    size -= 3;
    for (auto* slot : {&form.initialize, &form.formFeed, &form.special, &form.pica, &form.compress,
                       &form.nlq, &form.end})
        *slot = takeCode(data, size);

    CheckedSheets sink(qv::pdf::PrinterStreamReader::rowsOf(form));
    qv::pdf::PrinterStreamReader reader(form, sink);
    // Pieces of 1 to 16 bytes, by the bytes themselves, so codes fall across them.
    while (size > 0) {
        const std::size_t piece = std::min<std::size_t>(size, 1 + data[0] % 16);
        reader.take(data, piece);
        data += piece;
        size -= piece;
    }
    reader.end();
    return 0;
}
