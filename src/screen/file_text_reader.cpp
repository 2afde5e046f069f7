/*
 * Hands out a file's text block by block, either as its own bytes or converted from UTF-8. A call
 * to start comes first: it fills raw_ with a sample, and the encoding judged from that sample
 * picks the path for the reads that follow. Both paths use up the sample before asking the file
 * for more, so nothing is read twice. On the converted path bytes go from raw_ through the decoder
 * into text_, and from there to the caller.
 */
#include "screen/file_text_reader.h"

#include <algorithm>
#include <cstring>

namespace qv {

// raw_ gets its full size here and keeps it; rawAt_ and rawEnd_ mark the part not yet taken.
FileTextReader::FileTextReader(DosFiles& files, TextConverter& converter, SystemInfo& system)
    : files_(files), system_(system), decoder_(converter), raw_(kEncodingSample) {}

DosStatus FileTextReader::start(FileHandle file) {
    file_ = file;
    encoding_ = TextEncoding::cp437;
    rawAt_ = rawEnd_ = 0;
    text_.clear();
    textAt_ = 0;
    fileEnded_ = false;
    fileBytes_ = 0;
    decoder_.reset();
    if (DosStatus status = fill(); !status) {
        return status;
    }
    const TextChoice choice = textChoiceOf(system_.environmentBlock());
    // Only the rawEnd_ bytes that arrived are judged, since a short file leaves the rest of raw_
    // stale.
    encoding_ = encodingOf(choice, {raw_.data(), rawEnd_});
    return DosStatus::success();
}

// A read that comes back short has met the end of the file.
DosStatus FileTextReader::fill() {
    rawAt_ = rawEnd_ = 0;
    if (fileEnded_) {
        return DosStatus::success();
    }
    const DosStatus status = files_.read(file_, raw_.data(), raw_.size(), rawEnd_);
    if (!status) {
        rawEnd_ = 0;
    }
    // A failed read also counts as the end, so later fills leave the file alone. A file that
    // exactly fills raw_ is found to have ended only by the next read, which brings 0 bytes.
    fileEnded_ = !status || rawEnd_ < raw_.size();
    return status;
}

std::size_t FileTextReader::takeRaw(std::uint8_t* data, std::size_t count) {
    const std::size_t n = std::min(count, rawEnd_ - rawAt_);
    std::memcpy(data, raw_.data() + rawAt_, n);
    rawAt_ += n;
    return n;
}

DosStatus FileTextReader::read(std::uint8_t* data, std::size_t count, std::size_t& got) {
    got = 0;
    return encoding_ == TextEncoding::utf8 ? readConverted(data, count, got)
                                           : readBytes(data, count, got);
}

DosStatus FileTextReader::readBytes(std::uint8_t* data, std::size_t count, std::size_t& got) {
    got = takeRaw(data, count);
    // The rest goes straight into the caller's block, past raw_. With 1,000 sample bytes left and
    // 4,096 wanted, 3,096 are asked for, and fewer than that means the end.
    if (got < count && !fileEnded_) {
        std::size_t more = 0;
        const DosStatus status = files_.read(file_, data + got, count - got, more);
        if (!status) {
            return status;
        }
        fileEnded_ = more < count - got;
        got += more;
    }
    fileBytes_ += got;
    return DosStatus::success();
}

// The file's bytes are converted about as many at a time as the text asked
// for, so the bytes a read took stay close to what it handed out.
DosStatus FileTextReader::readConverted(std::uint8_t* data, std::size_t count, std::size_t& got) {
    while (got < count) {
        if (textAt_ < text_.size()) {
            const std::size_t n = std::min(count - got, text_.size() - textAt_);
            std::memcpy(data + got, text_.data() + textAt_, n);
            textAt_ += n;
            got += n;
            continue;
        }
        text_.clear();
        textAt_ = 0;
        if (rawAt_ == rawEnd_) {
            if (fileEnded_) {
                // The decoder may still give text at the end; it is handed out on the next pass,
                // and the loop stops once finish adds nothing.
                decoder_.finish(text_);
                if (text_.empty()) {
                    break;
                }
                continue;
            }
            if (DosStatus status = fill(); !status) {
                return status;
            }
            continue;
        }
        // The text may come out longer or shorter than the piece: a surplus waits in text_ for the
        // next call, a shortfall takes another pass.
        const std::size_t piece = std::min(rawEnd_ - rawAt_, count - got);
        decoder_.decode(raw_.data() + rawAt_, piece, text_);
        rawAt_ += piece;
        fileBytes_ += piece;
    }
    return DosStatus::success();
}

}  // namespace qv
