/*
 * Joins separate PDF documents into one by renumbering their objects, without decoding page
 * content. add() finds a document's objects through its cross-reference table, numbers them after
 * those already written and copies them out, all but its catalogue and page tree. finish() then
 * writes one page tree over the gathered kids, one catalogue, and a table rebuilt from the
 * recorded lengths. Output goes through put(), whose running count gives the offsets. A failure
 * stays in failed_, after which neither add() nor finish() succeeds.
 */
#include "platform/host/pdf/pdf_joiner.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>

namespace qv::pdf {

namespace {

constexpr std::size_t kOutputPiece = 64 * 1024;

bool isWhite(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool isDelimiter(char c) {
    // strchr also finds the terminating zero, so a zero byte, which counts as white space, is
    // ruled out first.
    return c != '\0' && std::strchr("()<>[]{}/%", c) != nullptr;
}

// Offsets into the lexer's text, with end one past the last character; copyObject() cuts the text
// at them.
struct Token {
    std::size_t begin;
    std::size_t end;
};

// PDF's tokens, with comments passed over and strings, hex strings and
// names each taken whole, so nothing inside them reads as a reference.
class Lexer {
public:
    Lexer(std::string_view text, std::size_t at) : text_(text), at_(at) {}

    std::optional<Token> next() {
        skipBlanks();
        if (at_ >= text_.size())
            return std::nullopt;
        const std::size_t begin = at_;
        const char c = text_[at_++];
        // A delimiter that no branch extends, such as [ or ], is a token of one character. A name
        // takes its slash along, so /Kids is one token.
        if (c == '(')
            skipString();
        else if ((c == '<' || c == '>') && at_ < text_.size() && text_[at_] == c)
            ++at_;  // << or >>
        else if (c == '<')
            at_ = std::min(text_.size(), text_.find('>', at_) + 1);
        else if (c == '/' || !isDelimiter(c))
            skipRegular();
        return Token{begin, at_};
    }

    std::string_view text(Token t) const { return text_.substr(t.begin, t.end - t.begin); }
    std::size_t at() const { return at_; }

private:
    void skipBlanks() {
        while (at_ < text_.size()) {
            if (isWhite(text_[at_])) {
                ++at_;
            } else if (text_[at_] == '%') {
                while (at_ < text_.size() && text_[at_] != '\n' && text_[at_] != '\r')
                    ++at_;
            } else {
                return;
            }
        }
    }
    void skipRegular() {
        while (at_ < text_.size() && !isWhite(text_[at_]) && !isDelimiter(text_[at_]))
            ++at_;
    }
    void skipString() {
        // Parentheses nest, and a backslash hides the character after it: (a(b)\)c) is one string.
        for (int depth = 1; at_ < text_.size() && depth > 0; ++at_) {
            if (text_[at_] == '\\')
                ++at_;
            else if (text_[at_] == '(')
                ++depth;
            else if (text_[at_] == ')')
                --depth;
        }
    }

    std::string_view text_;
    std::size_t at_;
};

// Takes only a token that is decimal digits from end to end: 0000000017 gives 17, while 12x, -3,
// an empty token and a value beyond 64 bits give nothing.
std::optional<std::uint64_t> numberOf(std::string_view token) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (token.empty() || error != std::errc() || end != token.data() + token.size())
        return std::nullopt;
    return value;
}

// A reference, "number generation R", next in the lexer.
std::optional<std::uint64_t> referenceAt(Lexer& lexer) {
    const auto number = lexer.next();
    const auto generation = lexer.next();
    const auto r = lexer.next();
    if (!number || !generation || !r || lexer.text(*r) != "R" || !numberOf(lexer.text(*generation)))
        return std::nullopt;
    return numberOf(lexer.text(*number));
}

// Passes the tokens up to and including the key.
bool findKey(Lexer& lexer, std::string_view key) {
    while (const auto token = lexer.next()) {
        // The first token equal to the key counts, at whatever depth it stands; a longer name does
        // not match.
        if (lexer.text(*token) == key)
            return true;
    }
    return false;
}

std::optional<std::uint64_t> referenceUnder(std::string_view text, std::string_view key) {
    Lexer lexer(text, 0);
    return findKey(lexer, key) ? referenceAt(lexer) : std::nullopt;
}

std::optional<std::uint64_t> numberUnder(std::string_view text, std::string_view key) {
    Lexer lexer(text, 0);
    if (!findKey(lexer, key))
        return std::nullopt;
    const auto value = lexer.next();
    return value ? numberOf(lexer.text(*value)) : std::nullopt;
}

// The references of the array under the key, as /Kids [ 4 0 R 9 0 R ].
std::optional<std::vector<std::uint64_t>> referencesUnder(std::string_view text,
                                                          std::string_view key) {
    Lexer lexer(text, 0);
    if (!findKey(lexer, key))
        return std::nullopt;
    const auto open = lexer.next();
    if (!open || lexer.text(*open) != "[")
        return std::nullopt;
    std::vector<std::uint64_t> refs;
    while (true) {
        // A copy looks ahead for the closing bracket, so the lexer still stands before the number
        // when referenceAt() reads it. An empty array gives an empty list, a text that ends too
        // soon gives nothing.
        Lexer ahead = lexer;
        const auto token = ahead.next();
        if (!token)
            return std::nullopt;
        if (lexer.text(*token) == "]")
            return refs;
        const auto ref = referenceAt(lexer);
        if (!ref)
            return std::nullopt;
        refs.push_back(*ref);
    }
}

struct Extent {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// What the cross-reference table and the trailer tell of a document.
struct Contents {
    std::vector<Extent> objects;         // by number; empty where none is in use
    std::vector<std::uint64_t> inOrder;  // the numbers in use, as the file holds them
    std::uint64_t root = 0;
    std::optional<std::uint64_t> info;

    // Does not check the number: inUse() must hold for it.
    std::string_view object(std::string_view document, std::uint64_t number) const {
        const Extent e = objects[number];
        return document.substr(e.begin, e.end - e.begin);
    }
    bool inUse(std::uint64_t number) const {
        return number < objects.size() && objects[number].end > objects[number].begin;
    }
};

using ObjectOffsets = std::vector<std::pair<std::uint64_t, std::uint64_t>>;  // offset, number

// The count entries of one subsection of the cross-reference table, numbered
// from start: those in use go into byOffset. False for an entry that is none.
bool readXrefEntries(Lexer& lexer, std::uint64_t start, std::uint64_t count, std::uint64_t xrefAt,
                     ObjectOffsets& byOffset) {
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto offset = lexer.next();
        const auto generation = lexer.next();
        const auto type = lexer.next();
        // A lexer that has run out stays so, and a type therefore means that offset and generation
        // were read too.
        if (!type || !numberOf(lexer.text(*generation)))
            return false;
        const auto at = numberOf(lexer.text(*offset));
        // Objects must start before the table, since the table's offset closes the last extent.
        if (!at || *at >= xrefAt)
            return false;
        // A free entry is passed over but still uses up its number.
        if (lexer.text(*type) == "n")
            byOffset.emplace_back(*at, start + i);
    }
    return true;
}

// The entries in use of the cross-reference table at xrefAt; the lexer stops
// past the trailer's keyword.
std::optional<ObjectOffsets> readXref(Lexer& lexer, std::uint64_t xrefAt) {
    const auto keyword = lexer.next();
    if (!keyword || lexer.text(*keyword) != "xref")
        return std::nullopt;
    ObjectOffsets byOffset;
    while (true) {
        const auto first = lexer.next();
        if (!first)
            return std::nullopt;
        if (lexer.text(*first) == "trailer")
            return byOffset;
        // A subsection head such as 0 13 announces the entries of objects 0 to 12.
        const auto start = numberOf(lexer.text(*first));
        const auto count = lexer.next();
        const auto n = count ? numberOf(lexer.text(*count)) : std::nullopt;
        if (!start || !n || !readXrefEntries(lexer, *start, *n, xrefAt, byOffset))
            return std::nullopt;
    }
}

std::optional<Contents> readContents(std::string_view document) {
    const std::size_t tail = document.rfind("startxref");
    if (tail == std::string_view::npos)
        return std::nullopt;
    const auto xrefAt = numberUnder(document.substr(tail), "startxref");
    if (!xrefAt || *xrefAt >= tail)
        return std::nullopt;
    Lexer lexer(document, *xrefAt);
    auto xref = readXref(lexer, *xrefAt);
    if (!xref)
        return std::nullopt;
    ObjectOffsets& byOffset = *xref;
    const std::string_view trailer = document.substr(lexer.at(), tail - lexer.at());
    const auto size = numberUnder(trailer, "/Size");
    const auto root = referenceUnder(trailer, "/Root");
    // The limit on the size keeps a damaged number from asking for a huge table below.
    if (!size || !root || *size > document.size())
        return std::nullopt;
    Contents contents;
    contents.objects.resize(*size);
    contents.root = *root;
    contents.info = referenceUnder(trailer, "/Info");
    // The table tells only where an object starts, so each ends where the next one in the file
    // begins, and the last one at the table. With object 3 at 15, object 1 at 240 and the table at
    // 600, object 3 takes 15 to 240 and object 1 takes 240 to 600.
    std::sort(byOffset.begin(), byOffset.end());
    for (std::size_t i = 0; i < byOffset.size(); ++i) {
        const auto [offset, number] = byOffset[i];
        if (number >= *size)
            return std::nullopt;
        const std::size_t end = i + 1 < byOffset.size() ? byOffset[i + 1].first : *xrefAt;
        contents.objects[number] = {offset, end};
        contents.inOrder.push_back(number);
    }
    if (!contents.inUse(contents.root) || (contents.info && !contents.inUse(*contents.info)))
        return std::nullopt;
    return contents;
}

std::string decimal(std::uint64_t value) {
    return std::to_string(value);
}

}  // namespace

// Reads the document's structure before any of it goes out. A later failure can leave part of it
// written, so every failure is final. Its kids are taken over as they stand and counted as one
// page each, which calls for a flat page tree.
bool PdfJoiner::add(std::string_view document) {
    if (failed_)
        return false;
    const auto contents = readContents(document);
    if (!contents)
        return failed_ = true, false;
    const auto pageTree = referenceUnder(contents->object(document, contents->root), "/Pages");
    if (!pageTree || !contents->inUse(*pageTree))
        return failed_ = true, false;
    const auto kids = referencesUnder(contents->object(document, *pageTree), "/Kids");
    if (!kids || contents->inOrder.empty())
        return failed_ = true, false;

    const bool first = !started_;
    if (first) {
        // Whatever precedes the first object comes from the first document, so headerEnd_ is the
        // offset of the first carried object, from which finish() adds up the others.
        put(document.substr(0, contents->objects[contents->inOrder.front()].begin));
        headerEnd_ = written_;
        started_ = true;
    }
    // The catalogue and page tree are the joined document's own; the
    // document information is the first document's.
    const auto carried = [&](std::uint64_t n) {
        return n != contents->root && n != *pageTree && (first || n != contents->info);
    };
    // Numbered as they go out, so each object starts where the one before ends.
    std::vector<std::uint32_t> newNumbers(contents->objects.size(), 0);
    // All numbers are given out before the first copy, since an object may refer to one further
    // on. Zero marks an object that is not carried.
    std::uint32_t next = nextNumber();
    for (const std::uint64_t n : contents->inOrder) {
        if (carried(n))
            newNumbers[n] = next++;
    }
    // The old page tree is not copied, but references to it, such as a page's /Parent, must lead
    // to the joined one.
    newNumbers[*pageTree] = kPageTree;
    for (const std::uint64_t n : contents->inOrder) {
        if (!carried(n))
            continue;
        // Measured on the output, as a new number may have more or fewer digits than the old one.
        // Lengths are kept in 32 bits, hence the limit.
        const std::uint64_t start = written_;
        if (!copyObject(contents->object(document, n), newNumbers) ||
            written_ - start > std::numeric_limits<std::uint32_t>::max())
            return failed_ = true, false;
        lengths_.push_back(static_cast<std::uint32_t>(written_ - start));
    }
    for (const std::uint64_t kid : *kids) {
        // Turns away the page tree itself and a kid that was not carried, whose number is 0.
        if (kid >= newNumbers.size() || newNumbers[kid] <= kPageTree)
            return failed_ = true, false;
        kids_.push_back(newNumbers[kid]);
    }
    if (first && contents->info)
        info_ = newNumbers[*contents->info];
    // put() reports nothing, so a sink that failed during the copy shows up here.
    return !failed_;
}

// The object with its number and every reference in it renumbered; what
// follows `stream` is data and goes as it is.
bool PdfJoiner::copyObject(std::string_view object, const std::vector<std::uint32_t>& newNumbers) {
    Lexer lexer(object, 0);
    const auto number = lexer.next();
    const auto generation = lexer.next();
    const auto keyword = lexer.next();
    if (!keyword || lexer.text(*keyword) != "obj" || !numberOf(lexer.text(*generation)))
        return false;
    const auto old = numberOf(lexer.text(*number));
    if (!old || *old >= newNumbers.size())
        return false;
    putObjectStart(newNumbers[*old]);
    // Everything before this offset is already out; the text between two references goes out in
    // one piece.
    std::size_t copied = keyword->end;
    std::optional<Token> before;
    std::optional<Token> last;
    while (const auto token = lexer.next()) {
        const std::string_view word = lexer.text(*token);
        // Stream data may hold bytes that look like a reference. Its length does not change, so
        // /Length stays right.
        if (word == "stream" || word == "endobj")
            break;
        // In 7 0 R, before is 7 and last is 0. If object 7 becomes 12, the text up to the 7 goes
        // out, then 12, and the remaining 0 R follows with the next piece.
        if (word == "R" && before && last && numberOf(lexer.text(*last))) {
            const auto target = numberOf(lexer.text(*before));
            // A reference to an object left out, such as the old catalogue, fails the join, as it
            // would have no target.
            if (!target || *target >= newNumbers.size() || newNumbers[*target] == 0)
                return false;
            put(object.substr(copied, before->begin - copied));
            put(decimal(newNumbers[*target]));
            copied = before->end;
        }
        before = last;
        last = token;
    }
    put(object.substr(copied));
    return true;
}

bool PdfJoiner::finish() {
    if (failed_ || !started_)
        return false;
    // The page tree can be written only now that all kids are known; the table allows objects to
    // lie in any order.
    const std::uint64_t pageTreeAt = written_;
    putObjectStart(kPageTree);
    put("\n<< /Type /Pages\n   /Kids [");
    for (const std::uint32_t kid : kids_) {
        put(" ");
        putReference(kid);
    }
    put(" ]\n   /Count ");
    put(decimal(kids_.size()));
    put("\n>>\nendobj\n");
    const std::uint32_t catalog = nextNumber();
    const std::uint64_t catalogAt = written_;
    putObjectStart(catalog);
    put("\n<< /Type /Catalog\n   /Pages ");
    putReference(kPageTree);
    put("\n>>\nendobj\n");
    const std::uint64_t xrefAt = written_;
    put("xref\n0 ");
    // Entry 0 counts too, so a catalogue numbered 12 gives 13.
    put(decimal(catalog + 1));
    put("\n0000000000 65535 f \n");
    // Entries do not name their objects, so their order must follow the numbering: the free entry
    // 0, the page tree, the carried objects, the catalogue.
    putEntry(pageTreeAt);
    // With a header of 15 bytes and lengths of 100 and 250, the objects lie at 15 and 115, and the
    // page tree at 365.
    std::uint64_t at = headerEnd_;
    for (const std::uint32_t length : lengths_) {
        putEntry(at);
        at += length;
    }
    putEntry(catalogAt);
    put("trailer\n<< /Size ");
    put(decimal(catalog + 1));
    put("\n   /Root ");
    putReference(catalog);
    // Zero stands for a first document without document information.
    if (info_ != 0) {
        put("\n   /Info ");
        putReference(info_);
    }
    put("\n>>\nstartxref\n");
    put(decimal(xrefAt));
    put("\n%%EOF\n");
    return flush();
}

// "number 0 obj".
void PdfJoiner::putObjectStart(std::uint32_t number) {
    put(decimal(number));
    put(" 0 obj");
}

void PdfJoiner::putReference(std::uint32_t number) {
    put(decimal(number));
    put(" 0 R");
}

// A cross-reference entry: ten digits of offset, generation 0, in use.
void PdfJoiner::putEntry(std::uint64_t offset) {
    const std::string digits = decimal(offset);
    // An offset of 1234 has four digits, so six zeros go before it. With the tail, the entry comes
    // to the 20 bytes the format asks for.
    put(std::string_view("0000000000").substr(std::min<std::size_t>(10, digits.size())));
    put(digits);
    put(" 00000 n \n");
}

void PdfJoiner::put(std::string_view bytes) {
    pending_.append(bytes);
    // Counts bytes that are still pending, so this is the offset of the next byte in the joined
    // PDF and not what the sink has received.
    written_ += bytes.size();
    if (pending_.size() >= kOutputPiece)
        flush();
}

bool PdfJoiner::flush() {
    // After a failure the sink gets no more calls and the pending bytes are dropped, so they do
    // not pile up while a copy runs on.
    if (!failed_ && !pending_.empty())
        failed_ =
            !out_.put(reinterpret_cast<const std::uint8_t*>(pending_.data()), pending_.size());
    pending_.clear();
    return !failed_;
}

}  // namespace qv::pdf
