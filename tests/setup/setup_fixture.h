// A fresh App with its main screen built, for the setup screens: run one
// command over it and read the screen and the settings back.
#pragma once

#include <string>

#include "filelist/list_fixture.h"

namespace qv::test {

class SetupTest : public ListTest {
protected:
    void SetUp() override { build(); }
    SettingsRecord& settings() { return app().settings; }
    // True when the script ran out with the command's screen still open.
    bool runCommand(Command command) {
        return t.run([&] { refresh = app().commands.run(command); });
    }
    CellBuffer cells() const { return t.sim().video.buffer().cells; }
    std::string at(int row, int col, std::size_t length) const {
        return t.row(row).substr(static_cast<std::size_t>(col), length);
    }
    std::uint8_t attrAt(int row, int col) const { return t.cell(row, col).attr; }
    std::vector<std::uint8_t> codeSlot(PrinterCode which) {
        const auto codes = settings().printerCode(which);
        return {codes.begin(), codes.end()};
    }
    void setSlot(PrinterCode which, const std::vector<std::uint8_t>& bytes) {
        std::copy(bytes.begin(), bytes.end(), settings().printerCode(which).begin());
    }

    Refresh refresh = Refresh::none;
};

}  // namespace qv::test
