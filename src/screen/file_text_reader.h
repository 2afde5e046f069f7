// A file's text as every reader takes it, block by block, in code page 437:
// the file's own bytes, or for a file read as UTF-8 (see text_decoder.h) its
// characters converted as they are read, with no second pass over the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "screen/text_decoder.h"

namespace qv {

class FileTextReader {
public:
    // system: where QUENVARIL_TEXT is read, at every start.
    FileTextReader(DosFiles& files, TextConverter& converter, SystemInfo& system);

    // A file just opened for reading, at its start: its first 64 KB, read
    // here and handed out first, decide how it is read.
    DosStatus start(FileHandle file);
    TextEncoding encoding() const { return encoding_; }
    // As DosFiles::read, of the text: fewer than count bytes only at its end.
    DosStatus read(std::uint8_t* data, std::size_t count, std::size_t& got);
    // The file's bytes the reads took since the last call: progress is
    // measured against the file's size.
    std::size_t takeFileBytes() { return std::exchange(fileBytes_, 0); }
    // For a reader that takes the file's bytes itself (the viewer's window).
    TextDecoder& decoder() { return decoder_; }

private:
    DosStatus fill();
    std::size_t takeRaw(std::uint8_t* data, std::size_t count);
    DosStatus readBytes(std::uint8_t* data, std::size_t count, std::size_t& got);
    DosStatus readConverted(std::uint8_t* data, std::size_t count, std::size_t& got);

    DosFiles& files_;
    SystemInfo& system_;
    TextDecoder decoder_;
    FileHandle file_ = kNoHandle;
    TextEncoding encoding_ = TextEncoding::cp437;
    std::vector<std::uint8_t> raw_;  // read from the file and not yet taken
    std::size_t rawAt_ = 0, rawEnd_ = 0;
    std::string text_;  // converted and not yet handed out
    std::size_t textAt_ = 0;
    bool fileEnded_ = false;
    std::size_t fileBytes_ = 0;
};

}  // namespace qv
