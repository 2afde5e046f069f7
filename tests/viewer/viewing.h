// One viewing in a fresh App: the list over one file F.TXT, the viewer
// started on it, the scripted input, and the screen as the viewer left it
// waiting. Reads of the file may take time on the virtual clock, so the
// viewer's watch of long work sees time pass as it would on a host.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "screen/keys.h"
#include "support/sim_app.h"

namespace qv::test {

inline constexpr int kStatusRow = 24;
inline const std::string kBlankRow(80, ' ');

// Lines "line 1" to "line n", each ended by a line feed unless `lastOpen`.
inline std::string numberedLines(int n, bool lastOpen = false) {
    std::string text;
    for (int i = 1; i <= n; ++i) {
        text += "line " + std::to_string(i);
        if (i < n || !lastOpen) {
            text += '\n';
        }
    }
    return text;
}

// What plain text (printable bytes and line feeds) shows on one row.
inline std::string shown(std::string_view line) {
    std::string row(line.substr(0, 80));
    row.resize(80, ' ');
    return row;
}

// The file's lines as the viewer counts them: after a final line feed comes
// one more, empty, where the data ends.
inline std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t lf; (lf = text.find('\n', start)) != std::string_view::npos; start = lf + 1) {
        lines.emplace_back(text.substr(start, lf - start));
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

// The POSIX files, each read reported with the bytes it delivered.
class TimedFiles : public PosixDosFiles {
public:
    using PosixDosFiles::PosixDosFiles;
    DosStatus read(FileHandle h, void* data, std::size_t count, std::size_t& got) override {
        const DosStatus status = PosixDosFiles::read(h, data, count, got);
        if (onRead) {
            onRead(got);
        }
        return status;
    }
    std::function<void(std::size_t)> onRead;
};

class Viewing {
public:
    explicit Viewing(std::string_view bytes, bool mouse = false)
        : t(SimAppOptions{.makeFiles = [](PosixConfig config) {
              return std::make_unique<TimedFiles>(std::move(config));
          }}) {
        t.writeFile("F.TXT", bytes);
        t.run([&] { app().mainLoop.rebuild(); });
        if (mouse) {
            app().mouse.resetMouse();
        }
    }
    SimApp t;
    App& app() { return t.app(); }
    std::string row(int r) const { return t.row(r); }
    TimedFiles& files() { return static_cast<TimedFiles&>(t.files()); }

    // Every `bytes` read move the virtual clock on by a hundredth; `then`
    // is called after each read.
    void readsTake(std::uint64_t bytes, std::function<void()> then = {}) {
        files().onRead = [this, bytes, then, carried = std::uint64_t{0}](std::size_t got) mutable {
            carried += got;
            t.sim().clock.advance(static_cast<unsigned>(carried / bytes));
            carried %= bytes;
            if (then) {
                then();
            }
        };
    }

    // True when the viewer was still viewing as the script ran out.
    bool run(std::initializer_list<KeyCode> keys = {}) {
        t.keys(keys);
        return t.run([&] { app().viewer.runViewer(); });
    }
    void press(int col) {
        t.sim().mouseMove(kStatusRow, col);
        t.sim().mousePress();
    }
    std::vector<std::string> textRows() const {
        std::vector<std::string> rows;
        for (int r = 0; r < 24; ++r) {
            rows.push_back(row(r));
        }
        return rows;
    }
    // The rows of the page whose first line is lines[top].
    void expectPage(const std::vector<std::string>& lines, std::size_t top,
                    const std::string& context) const {
        for (int r = 0; r < 24; ++r) {
            const std::size_t i = top + static_cast<std::size_t>(r);
            ASSERT_EQ(row(r), i < lines.size() ? shown(lines[i]) : kBlankRow)
                << context << ", row " << r;
        }
    }
};

}  // namespace qv::test
