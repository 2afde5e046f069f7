// What an output is told about a print run before its first byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// The job's name for a queue, and how the printer stream reads for one that
// lays it onto pages (the printer codes without their end marks, the lines of
// a page, the Print menu's pitch switches).
struct PrintJobInfo {
    std::string title;  // "" leaves the output's own name
    std::vector<std::uint8_t> initialize, formFeed, special, pica, compress, nlq, end;
    unsigned pageLength = 66;
    // On the pages a switch whose code slot is empty sets its pitch or face as
    // the printer's usual code would.
    bool compressOn = false;
    bool picaOn = false;
    bool nlqOn = false;
    // The output is a file that takes the stream as PDF pages (a .PDF redirect).
    bool pdfFile = false;
};

}  // namespace qv
