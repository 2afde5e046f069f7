// The viewer's search through its file. It looks at the text as the viewer
// shows it (a file read as UTF-8 in its code-page-437 characters), reading
// the file in large pieces of its own, apart from the viewer's window, and a
// match is never split by a piece's edge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"
#include "platform/text_converter.h"
#include "screen/text_decoder.h"
#include "viewer/folded_pattern.h"

namespace qv {

struct SearchHit {
    std::uint64_t lineStart = 0;   // the file offset of the line's first byte
    std::size_t from = 0, to = 0;  // the match among the line's characters, as read
    bool operator==(const SearchHit&) const = default;

    // A place to search from that covers the whole line: the search goes on
    // in the lines after or before it.
    static SearchHit wholeLine(std::uint64_t lineStart) {
        return {lineStart, 0, std::string_view::npos};
    }
};

enum class SearchEnd : std::uint8_t { found, notFound, stopped };

class FileSearch {
public:
    // Asked before each piece with the share of the search done (0 to 100);
    // false stops the search.
    using Progress = std::function<bool(int percent)>;

    static constexpr std::size_t kPiece = 1024 * 1024;

    // pieceSize: the bytes read at a time (small ones test the edges).
    FileSearch(DosFiles& files, TextConverter& converter, std::size_t pieceSize = kPiece);
    void attach(FileHandle file, TextEncoding encoding);

    // The first match after `past`: later in its line, else in a line after it.
    SearchEnd after(const FoldedPattern& pattern, const SearchHit& past, const Progress& progress,
                    SearchHit& hit);
    // The last match before `past`: earlier in its line, else in a line before it.
    SearchEnd before(const FoldedPattern& pattern, const SearchHit& past, const Progress& progress,
                     SearchHit& hit);

private:
    // Where a line starts, in the file and in the text read since the search began.
    struct LineStart {
        std::uint64_t file = 0, text = 0;
    };

    std::uint64_t fileSize();
    // Reads count bytes at offset into raw_; fewer only where the file ends.
    bool readAt(std::uint64_t offset, std::size_t count, std::size_t& got);
    // Appends the text of bytes to text_; `last`: the file ends after them.
    void appendText(const std::uint8_t* bytes, std::size_t count, bool last);
    // The file offset of the line feed text_[lf], which belongs to the bytes
    // of the piece at fileOffset whose text starts at text_[textStart].
    std::uint64_t lineFeedAt(std::size_t lf, std::size_t textStart, std::uint64_t fileOffset,
                             std::size_t rawStart) const;
    // The start of the line that holds the byte before offset.
    SearchEnd lineStartBefore(std::uint64_t offset, const Progress& progress,
                              std::uint64_t& lineStart);
    // The last match in the line starting at lineStart that ends by its
    // character endBy, read forward as the viewer reads a line, so its place
    // among the characters is exact.
    SearchEnd lastInLine(const FoldedPattern& pattern, std::uint64_t lineStart, std::uint64_t endBy,
                         const Progress& progress, SearchHit& hit);

    DosFiles& files_;
    std::size_t piece_;
    TextDecoder decoder_;
    FileHandle file_ = kNoHandle;
    TextEncoding encoding_ = TextEncoding::cp437;
    std::vector<std::uint8_t> raw_;
    std::string text_;
    // Where the file's next read starts, while the search alone reads it.
    std::optional<std::uint64_t> filePosition_;
};

}  // namespace qv
