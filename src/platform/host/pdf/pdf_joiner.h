// Whole PDF documents, as cairo writes them, joined into one: their pages in
// order under one page tree, with the first one's document information. The
// pages of a long print are set in batches on several threads at once, each
// batch a document of its own; the joiner makes them one file as they come.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv::pdf {

// Where the PDF's bytes go.
class PdfSink {
public:
    virtual ~PdfSink() = default;
    // False when the bytes could not all be taken.
    virtual bool put(const std::uint8_t* data, std::size_t count) = 0;
};

class PdfJoiner {
public:
    explicit PdfJoiner(PdfSink& out) : out_(out) {}

    // The document's objects go out renumbered, its pages after those before.
    // False when it is not a document of the form cairo writes (a plain
    // cross-reference table, one page tree) or the output failed.
    bool add(std::string_view document);
    // The page tree, the catalogue, the cross-reference table and the trailer.
    bool finish();
    std::size_t pages() const { return kids_.size(); }

private:
    bool copyObject(std::string_view object, const std::vector<std::uint32_t>& newNumbers);
    void putObjectStart(std::uint32_t number);
    void putReference(std::uint32_t number);
    void putEntry(std::uint64_t offset);
    void put(std::string_view bytes);
    bool flush();

    PdfSink& out_;
    std::string pending_;        // bytes not yet given to out_
    std::uint64_t written_ = 0;  // bytes put so far, pending ones included
    // The joined document's page tree; the documents' objects follow the
    // header one after the other, numbered after it in that order, so their
    // offsets are kept as their lengths.
    static constexpr std::uint32_t kPageTree = 1;
    std::uint32_t nextNumber() const {
        return static_cast<std::uint32_t>(lengths_.size()) + kPageTree + 1;
    }
    std::uint64_t headerEnd_ = 0;
    std::vector<std::uint32_t> lengths_;
    std::vector<std::uint32_t> kids_;  // the pages, by their new numbers
    std::uint32_t info_ = 0;
    bool started_ = false;
    bool failed_ = false;
};

}  // namespace qv::pdf
