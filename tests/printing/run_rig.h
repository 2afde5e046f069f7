// A whole print run on the simulated backend, with a list of tagged files of
// the test's choosing in place of the list page.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "printing/print_run.h"
#include "printing/printer_output.h"
#include "screen/tagged_slots.h"
#include "support/sim_app.h"

namespace qv::test {

class FakeSource : public TaggedSlots {
public:
    std::vector<std::pair<std::string, std::uint8_t>> tagged;
    std::string cursorName = "A.TXT";
    std::uint8_t cursorCopies = 1;
    int redraws = 0;
    std::size_t walk = 0;
    std::size_t found = 0;

    void startWalk() override { walk = 0; }
    std::optional<TaggedFile> nextTagged() override {
        if (walk >= tagged.size())
            return std::nullopt;
        found = walk++;
        return TaggedFile{tagged[found].first, tagged[found].second};
    }
    // An untagged file leaves the list.
    void untagFound() override {
        tagged.erase(tagged.begin() + static_cast<std::ptrdiff_t>(found));
        walk = found;
    }
    std::vector<std::string> taggedNames() override {
        std::vector<std::string> names;
        for (const auto& t : tagged)
            names.push_back(t.first);
        return names;
    }
    std::string nameUnderCursor() override { return cursorName; }
    int cursorRow() override { return 5; }
    int cursorCol() override { return 1; }
    void setCopiesUnderCursor(std::uint8_t copies) override { cursorCopies = copies; }
    void markDeletedUnderCursor() override { ADD_FAILURE() << "a print run deletes nothing"; }
    void repaintSlots() override { ADD_FAILURE() << "a print run repaints only what it untags"; }
    void redrawList() override { ++redraws; }
};

// Hides waiting keys from the formatter for its first `delay` questions, so a
// key can arrive in the middle of a run.
class DelayedKeyboard : public Keyboard {
public:
    explicit DelayedKeyboard(Keyboard& inner) : inner_(inner) {}
    long delay = 0;
    bool keyWaiting() override { return --delay < 0 && inner_.keyWaiting(); }
    KeyCode takeKey() override { return inner_.takeKey(); }
    std::uint16_t shiftFlags() override { return inner_.shiftFlags(); }
    void setShiftFlags(std::uint16_t f) override { inner_.setShiftFlags(f); }

private:
    Keyboard& inner_;
};

// The files of a SimApp's C:, recording the size of every read asked for.
class CountingFiles : public PosixDosFiles {
public:
    explicit CountingFiles(const SimApp& sim) : PosixDosFiles(configFor(sim.root().string())) {}
    std::vector<std::size_t> asked;
    DosStatus read(FileHandle h, void* data, std::size_t count, std::size_t& got) override {
        asked.push_back(count);
        return PosixDosFiles::read(h, data, count, got);
    }

private:
    static PosixConfig configFor(const std::string& root) {
        PosixConfig config;
        config.drives = {{'C', root}};
        config.startDirectory = root;
        return config;
    }
};

class RunRig {
public:
    SimApp sim;
    FakeSource source;
    DelayedKeyboard keyboard{sim.sim().keyboard};
    Platform platform{sim.app().platform.video, keyboard,
                      sim.app().platform.mouse, sim.app().platform.speaker,
                      sim.app().platform.clock, sim.app().platform.wait,
                      sim.app().platform.files, sim.app().platform.system,
                      sim.app().platform.text};
    PrintJob job;
    PrinterOutput output{sim.app().settings, job, sim.app().platform.files, sim.app().screen,
                         sim.app().input};
    PrintRun run{platform,        sim.app().settings, job,   sim.app().screen, sim.app().input,
                 sim.app().mouse, sim.app().dateTime, output};

    SettingsRecord& settings() { return sim.app().settings; }
    // Runs a print; true when it ended by itself (not by running out of keys).
    bool print(bool withPageRange = false) {
        return !sim.run([&] { run.startPrintRun(source, withPageRange); });
    }
    bool redirect() {
        return !sim.run([&] { run.redirectToFile(source); });
    }
    std::string lpt1() const { return sim.portOutput("lpt1"); }
    int beepsOf(BeepKind kind) const {
        int n = 0;
        for (const Beep& b : sim.beeps())
            n += b.kind == kind ? 1 : 0;
        return n;
    }
};

}  // namespace qv::test
