#include "viewer/file_search.h"

#include <algorithm>
#include <cstring>

namespace qv {

namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr char kLineFeed = '\n';
constexpr std::uint64_t kWholeLine = UINT64_MAX;  // lastInLine's endBy: no bound

int percentOf(std::uint64_t done, std::uint64_t total) {
    return total == 0 ? 100 : static_cast<int>(std::min(done, total) * 100 / total);
}

// The last line feed in text[from, to).
std::size_t lastLineFeed(std::string_view text, std::size_t from, std::size_t to) {
    const std::size_t at = text.substr(from, to - from).rfind(kLineFeed);
    return at == npos ? npos : from + at;
}

// A match at text[w] is short of `past`'s end, text[resume], in the line the
// search starts from: the place the scan goes on after, the line's end or
// just before resume, whichever comes first; npos when text holds neither.
std::size_t skipInOwnLine(std::string_view text, std::size_t w, std::uint64_t resume) {
    const std::size_t lf = text.find(kLineFeed, w);
    if (lf < resume) {
        return lf;
    }
    return resume < text.size() ? static_cast<std::size_t>(resume) - 1 : npos;
}

// Bytes that go on a character begun before them: at most three.
std::size_t continuationBytes(const std::uint8_t* bytes, std::size_t count) {
    std::size_t n = 0;
    while (n < 3 && n < count && (bytes[n] & 0xC0) == 0x80) {
        ++n;
    }
    return n;
}

}  // namespace

FileSearch::FileSearch(DosFiles& files, TextConverter& converter, std::size_t pieceSize)
    : files_(files), piece_(pieceSize), decoder_(converter), raw_(pieceSize) {}

void FileSearch::attach(FileHandle file, TextEncoding encoding) {
    file_ = file;
    encoding_ = encoding;
}

std::uint64_t FileSearch::fileSize() {
    filePosition_.reset();
    std::uint64_t size = 0;
    return files_.seek(file_, 0, SeekFrom::end, size) ? size : 0;
}

bool FileSearch::readAt(std::uint64_t offset, std::size_t count, std::size_t& got) {
    std::uint64_t at = 0;
    got = 0;
    // Pieces one after the other need no seek, which would cost the host's read-ahead.
    const bool read =
        (filePosition_ == offset ||
         files_.seek(file_, static_cast<std::int64_t>(offset), SeekFrom::start, at)) &&
        files_.read(file_, raw_.data(), count, got);
    filePosition_ = read ? std::optional(offset + got) : std::nullopt;
    return read;
}

void FileSearch::appendText(const std::uint8_t* bytes, std::size_t count, bool last) {
    if (encoding_ == TextEncoding::cp437) {
        text_.append(reinterpret_cast<const char*>(bytes), count);
        return;
    }
    decoder_.decode(bytes, count, text_);
    if (last) {
        decoder_.finish(text_);
    }
}

std::uint64_t FileSearch::lineFeedAt(std::size_t lf, std::size_t textStart,
                                     std::uint64_t fileOffset, std::size_t rawStart) const {
    if (encoding_ == TextEncoding::cp437) {
        return fileOffset + (lf - textStart);
    }
    // A converted character is never a line feed: the n-th one of the text
    // is the n-th one of the bytes.
    auto count = std::count(text_.begin() + static_cast<std::ptrdiff_t>(textStart),
                            text_.begin() + static_cast<std::ptrdiff_t>(lf) + 1, kLineFeed);
    std::size_t at = rawStart;
    for (;; ++at) {
        if (raw_[at] == kLineFeed && --count == 0) {
            return fileOffset + (at - rawStart);
        }
    }
}

SearchEnd FileSearch::after(const FoldedPattern& pattern, const SearchHit& past,
                            const Progress& progress, SearchHit& hit) {
    const std::uint64_t lineStart = past.lineStart;
    const std::uint64_t size = fileSize();
    decoder_.reset();
    text_.clear();
    LineStart line{lineStart, 0};  // the line under way where the piece starts
    std::uint64_t at = lineStart;  // the file offset of the next piece
    std::uint64_t textAt = 0;      // the text position of text_[0]
    for (bool last = false; !last;) {
        if (!progress(percentOf(at - lineStart, size - lineStart))) {
            return SearchEnd::stopped;
        }
        std::size_t got = 0;
        last = !readAt(at, piece_, got) || got < piece_;
        const std::size_t kept = text_.size();  // the end of the piece before
        appendText(raw_.data(), got, last);
        std::size_t scanned = kept, lineFeed = npos;
        for (std::size_t w = pattern.find(text_); w != npos; w = pattern.find(text_, w + 1)) {
            if (const std::size_t lf = lastLineFeed(text_, scanned, std::max(scanned, w));
                lf != npos) {
                lineFeed = lf;
            }
            scanned = std::max(scanned, w);
            if (lineFeed == npos && line.text == 0 && textAt + w < past.to) {
                w = skipInOwnLine(text_, w, past.to - textAt);
                if (w == npos) {
                    break;
                }
                continue;
            }
            const LineStart of = lineFeed == npos ? line
                                                  : LineStart{lineFeedAt(lineFeed, kept, at, 0) + 1,
                                                              textAt + lineFeed + 1};
            hit.lineStart = of.file;
            hit.from = static_cast<std::size_t>(textAt + w - of.text);
            hit.to = hit.from + pattern.size();
            return SearchEnd::found;
        }
        if (const std::size_t lf = lastLineFeed(text_, kept, text_.size()); lf != npos) {
            const auto* raw = raw_.data();
            std::size_t rawLf = got;
            while (raw[--rawLf] != kLineFeed) {
            }
            line = LineStart{at + rawLf + 1, textAt + lf + 1};
        }
        const std::size_t drop = text_.size() - std::min(text_.size(), pattern.size() - 1);
        text_.erase(0, drop);
        textAt += drop;
        at += got;
    }
    return SearchEnd::notFound;
}

SearchEnd FileSearch::before(const FoldedPattern& pattern, const SearchHit& past,
                             const Progress& progress, SearchHit& hit) {
    filePosition_.reset();  // the viewer's window reads the same file
    if (past.from >= pattern.size()) {
        if (const SearchEnd e = lastInLine(pattern, past.lineStart, past.from, progress, hit);
            e != SearchEnd::notFound) {
            return e;
        }
    }
    const std::uint64_t lineStart = past.lineStart;
    std::uint64_t end = lineStart;  // the text from here on is searched
    std::string head;               // its first characters, for a match across the edge
    while (end > 0) {
        if (!progress(percentOf(lineStart - end, lineStart))) {
            return SearchEnd::stopped;
        }
        const std::uint64_t start = end - std::min<std::uint64_t>(end, piece_);
        const auto count = static_cast<std::size_t>(end - start);
        std::size_t got = 0;
        if (!readAt(start, count, got) || got < count) {
            return SearchEnd::notFound;  // the file is shorter now
        }
        // A character cut by the piece's start is read with the piece before.
        const std::size_t skip =
            encoding_ == TextEncoding::utf8 && start > 0 ? continuationBytes(raw_.data(), got) : 0;
        decoder_.reset();
        text_.clear();
        appendText(raw_.data() + skip, got - skip, true);
        const std::size_t own = text_.size();
        text_ += head;
        const std::size_t w = pattern.findLast(text_, own);
        if (w == npos) {
            head = text_.substr(0, std::min(text_.size(), pattern.size() - 1));
            end = start + skip;
            continue;
        }
        std::uint64_t line = 0;
        if (const std::size_t lf = w == 0 ? npos : text_.rfind(kLineFeed, w - 1); lf != npos) {
            line = lineFeedAt(lf, 0, start + skip, skip) + 1;
        } else if (SearchEnd e = lineStartBefore(start + skip, progress, line);
                   e != SearchEnd::found) {
            return e;
        }
        if (encoding_ == TextEncoding::cp437) {
            hit = SearchHit{line, static_cast<std::size_t>(start + w - line),
                            static_cast<std::size_t>(start + w - line) + pattern.size()};
            return SearchEnd::found;
        }
        if (SearchEnd e = lastInLine(pattern, line, kWholeLine, progress, hit);
            e != SearchEnd::notFound) {
            return e;
        }
        // Bytes that are not UTF-8 read apart from their line: on before it.
        head.clear();
        end = line;
    }
    return SearchEnd::notFound;
}

SearchEnd FileSearch::lineStartBefore(std::uint64_t offset, const Progress& progress,
                                      std::uint64_t& lineStart) {
    const std::uint64_t from = offset;
    while (offset > 0) {
        if (!progress(percentOf(from - offset, from))) {
            return SearchEnd::stopped;
        }
        const std::uint64_t start = offset - std::min<std::uint64_t>(offset, piece_);
        const auto count = static_cast<std::size_t>(offset - start);
        std::size_t got = 0;
        if (!readAt(start, count, got) || got < count) {
            break;
        }
        for (std::size_t i = got; i > 0; --i) {
            if (raw_[i - 1] == static_cast<std::uint8_t>(kLineFeed)) {
                lineStart = start + i;
                return SearchEnd::found;
            }
        }
        offset = start;
    }
    lineStart = 0;
    return SearchEnd::found;
}

SearchEnd FileSearch::lastInLine(const FoldedPattern& pattern, std::uint64_t lineStart,
                                 std::uint64_t endBy, const Progress& progress, SearchHit& hit) {
    decoder_.reset();
    text_.clear();
    std::uint64_t at = lineStart, textAt = 0;
    bool found = false;
    for (bool last = false; !last;) {
        if (!progress(endBy == kWholeLine ? 100 : percentOf(textAt, endBy))) {
            return SearchEnd::stopped;
        }
        std::size_t got = 0;
        last = !readAt(at, piece_, got) || got < piece_;
        const std::size_t kept = text_.size();
        appendText(raw_.data(), got, last);
        if (const std::size_t lf = text_.find(kLineFeed, kept); lf != npos) {
            text_.resize(lf);
            last = true;
        }
        // The text read holds every match that ends by endBy.
        last = last || textAt + text_.size() >= endBy;
        // Those matches start below this in text_.
        const auto startsBelow = static_cast<std::size_t>(
            std::min<std::uint64_t>(endBy - pattern.size() + 1 - textAt, text_.size()));
        if (const std::size_t w = pattern.findLast(text_, startsBelow); w != npos) {
            hit = SearchHit{lineStart, static_cast<std::size_t>(textAt + w),
                            static_cast<std::size_t>(textAt + w) + pattern.size()};
            found = true;
        }
        const std::size_t drop = text_.size() - std::min(text_.size(), pattern.size() - 1);
        text_.erase(0, drop);
        textAt += drop;
        at += got;
    }
    return found ? SearchEnd::found : SearchEnd::notFound;
}

}  // namespace qv
