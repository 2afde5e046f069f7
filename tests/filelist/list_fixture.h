// A fresh App over a temporary C: with helpers to build the main screen and
// read the list page back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/keys.h"
#include "support/sim_app.h"

namespace qv::test {

class ListTest : public ::testing::Test {
protected:
    SimApp t;
    App& app() { return t.app(); }

    // Builds the main screen once, as the main loop does at start.
    void build() {
        t.run([&] { app().mainLoop.rebuild(); });
    }
    // The main loop over the scripted keys; true when the script ran out.
    bool runLoop() {
        return t.run([&] { app().mainLoop.run(); });
    }
    std::string slot(int row, int col) { return app().listPage.slotNameAt(SlotPos{row, col}); }
    // The names of the page in page order, up to the first empty slot.
    std::vector<std::string> pageNames() {
        std::vector<std::string> names;
        for (int col = kFirstSlotCol; col <= kLastSlotCol; col += kSlotWidth) {
            for (int row = kFirstSlotRow; row <= kLastSlotRow; ++row) {
                const std::string n = slot(row, col);
                if (n.empty()) {
                    return names;
                }
                names.push_back(n);
            }
        }
        return names;
    }
    // The table's names in order.
    std::vector<std::string> tableNames() {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < app().fileList.entryCount(); ++i) {
            names.push_back(app().fileList.entry(i).str());
        }
        return names;
    }
    void makeFiles(int count, const char* pattern = "F%04d.TXT") { makeFiles(t, count, pattern); }
    // count files of one byte, named by pattern and their number, in on's C:.
    static void makeFiles(SimApp& on, int count, const char* pattern = "F%04d.TXT") {
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, pattern, i);
            on.writeFile(name, "x");
        }
    }
    SlotPos cursor() { return app().listPage.cursor; }
    // Keys typed one at a time: the main loop discards type-ahead, so each key
    // waits behind a pointer step until the program asks for input again.
    static void press(SimApp& on, std::initializer_list<KeyCode> ks) {
        for (KeyCode k : ks) {
            on.sim().mouseMove(0, 0);
            on.key(k);
        }
    }
    static void press(SimApp& on, std::string_view text) {
        for (char c : text) {
            press(on, {key::ofChar(static_cast<std::uint8_t>(c))});
        }
    }
    void press(std::initializer_list<KeyCode> ks) { press(t, ks); }
    void press(std::string_view text) { press(t, text); }
    std::size_t errorBeeps() {
        std::size_t n = 0;
        for (const auto& b : t.beeps()) {
            n += b.kind == BeepKind::error ? 1 : 0;
        }
        return n;
    }
};

}  // namespace qv::test
