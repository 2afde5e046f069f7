// The viewer's search: "Find:" and a line of typed text on the status row,
// the last text searched for (kept from one viewing to the next, as the
// line-end marks are) and the search through the file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos_files.h"
#include "platform/text_converter.h"
#include "viewer/file_search.h"

namespace qv {

class Input;
class SettingsRecord;
class TextScreen;
struct MenuBar;

class ViewSearch {
public:
    static constexpr std::uint8_t kCapacity = 60;

    ViewSearch(DosFiles& files, TextConverter& converter, TextScreen& screen, Input& input,
               const SettingsRecord& settings, const MenuBar& bar);

    void attach(FileHandle file, TextEncoding encoding) { search_.attach(file, encoding); }
    // Asks on the status row; false when the entry was cancelled or left empty.
    bool ask();
    bool hasText() const { return !text_.empty(); }
    // The last text asked for, forward or backward of `past`.
    SearchEnd find(bool forward, const SearchHit& past, const FileSearch::Progress& progress,
                   SearchHit& hit);

private:
    TextScreen& screen_;
    Input& input_;
    const SettingsRecord& settings_;
    const MenuBar& bar_;
    FileSearch search_;
    std::string text_;
};

}  // namespace qv
