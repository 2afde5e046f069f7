#include "platform/host/pdf/printer_stream_reader.h"

#include <algorithm>

namespace qv::pdf {

namespace {

constexpr unsigned kDefaultRows = 66;
constexpr unsigned kMaxRows = 255;
// Overstrikes (text, BS, text) may pile glyphs onto one cell; past this many
// per cell on average a sheet takes no more, so no stream grows it unbounded.
constexpr std::size_t kStrikesPerCell = 8;

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kFormFeed = 12;
constexpr std::uint8_t kReturn = 13;
constexpr std::uint8_t kSpace = 32;
constexpr std::uint8_t kPageMark = 255;

bool startsWith(const std::vector<std::uint8_t>& text, const std::vector<std::uint8_t>& prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin());
}

// A printer with its usual codes: Compress sets 132 columns, Pica 80 again,
// NLQ the heavy face. Only the switches whose slot is empty count: a filled
// slot's code stands in the stream.
std::uint8_t faceOfSwitches(const PrintJobInfo& form) {
    std::uint8_t face = 0;
    if (form.compressOn && form.compress.empty())
        face |= kCompressed;
    if (form.picaOn && form.pica.empty())
        face &= static_cast<std::uint8_t>(~kCompressed);
    if (form.nlqOn && form.nlq.empty())
        face |= kHeavy;
    return face;
}

}  // namespace

unsigned PrinterStreamReader::rowsOf(const PrintJobInfo& form) {
    return form.pageLength == 0 ? kDefaultRows : std::min(form.pageLength, kMaxRows);
}

PrinterStreamReader::PrinterStreamReader(const PrintJobInfo& form, SheetSink& sink)
    : sink_(sink),
      rows_(rowsOf(form)),
      maxGlyphs_(rows_ * kCompressColumns * kStrikesPerCell),
      switchedFace_(faceOfSwitches(form)),
      face_(switchedFace_) {
    const std::pair<Code, const std::vector<std::uint8_t>*> slots[] = {
        {Code::initialize, &form.initialize},
        {Code::formFeed, &form.formFeed},
        {Code::special, &form.special},
        {Code::pica, &form.pica},
        {Code::compress, &form.compress},
        {Code::nlq, &form.nlq},
        {Code::end, &form.end}};
    for (const auto& [code, bytes] : slots) {
        if (bytes->empty())
            continue;
        codes_.push_back({code, *bytes});
        startsCode_[bytes->front()] = true;
        longestCode_ = std::max(longestCode_, bytes->size());
    }
}

bool PrinterStreamReader::take(const std::uint8_t* data, std::size_t count) {
    for (std::size_t i = 0; i < count && !failed_; ++i) {
        const std::uint8_t b = data[i];
        if (pending_.empty() && !startsCode_[b]) {
            takeByte(b);
            continue;
        }
        pending_.push_back(b);
        resolvePending(false);
    }
    return !failed_;
}

bool PrinterStreamReader::end() {
    resolvePending(true);
    newSheet();
    return !failed_;
}

// The longest code wins; while the bytes so far may still grow into a longer
// one, they wait for the next byte (or the end of the stream).
void PrinterStreamReader::resolvePending(bool final) {
    while (!pending_.empty() && !failed_) {
        const Sequence* complete = nullptr;
        bool longerPossible = false;
        for (const Sequence& s : codes_) {
            if (s.bytes.size() > pending_.size()) {
                longerPossible = longerPossible || startsWith(s.bytes, pending_);
            } else if (startsWith(pending_, s.bytes) &&
                       (complete == nullptr || s.bytes.size() > complete->bytes.size())) {
                complete = &s;
            }
        }
        if (longerPossible && !final)
            return;
        if (complete != nullptr) {
            const std::size_t used = complete->bytes.size();
            apply(complete->code);
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
            continue;
        }
        const std::uint8_t first = pending_.front();
        pending_.erase(pending_.begin());
        takeByte(first);
    }
}

void PrinterStreamReader::apply(Code code) {
    switch (code) {
        case Code::initialize:
            face_ = switchedFace_;
            break;
        case Code::formFeed:
            pageEnd();
            break;
        case Code::pica:
            face_ &= static_cast<std::uint8_t>(~kCompressed);
            break;
        case Code::compress:
            face_ |= kCompressed;
            break;
        case Code::nlq:
            face_ |= kHeavy;
            break;
        case Code::special:
        case Code::end:
            break;  // codes this printer has no use for take no cell
    }
}

void PrinterStreamReader::takeByte(std::uint8_t b) {
    switch (b) {
        case kReturn:
            x_ = 0;
            return;
        case kLineFeed:
            lineFeed();
            return;
        case kBackspace:
            x_ -= std::min(x_, cellUnits());
            return;
        case kFormFeed:
        case kPageMark:
            pageEnd();
            return;
        default:
            break;
    }
    if (b < kSpace)
        return;  // other control bytes take no cell
    lineEndOfPageBreak_ = false;
    const std::uint32_t width = cellUnits();
    // A glyph past the end of the print line goes to the start of the next
    // line, as a printer whose line is full prints it and feeds on.
    if (x_ + width > kLineUnits) {
        x_ = 0;
        lineFeed();
    }
    // Blanks are set too, so that the text read from the page keeps its spaces.
    if (glyphs_.size() < maxGlyphs_) {
        glyphs_.push_back({x_, static_cast<std::uint16_t>(row_), b, face_});
        marked_ = marked_ || b != kSpace;
    }
    x_ += width;
}

void PrinterStreamReader::lineFeed() {
    if (lineEndOfPageBreak_) {
        lineEndOfPageBreak_ = false;
        return;
    }
    if (++row_ >= rows_)
        newSheet();  // continuous paper runs on onto the next sheet
}

void PrinterStreamReader::pageEnd() {
    newSheet();
    x_ = 0;
    lineEndOfPageBreak_ = true;
}

void PrinterStreamReader::newSheet() {
    // A sheet with nothing printed on it is not put out, as a page printer leaves it.
    if (marked_ && !failed_)
        failed_ = !sink_.sheet(glyphs_);
    glyphs_.clear();
    marked_ = false;
    row_ = 0;
}

}  // namespace qv::pdf
