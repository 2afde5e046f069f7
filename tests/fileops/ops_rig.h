// A fresh App over real files for the file operations, with faults on
// request, and helpers to tag slots, run an operation and see what it showed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/keys.h"
#include "support/file_size_limit.h"
#include "support/sim_app.h"

namespace qv::test {

// The real view, with what a test asks for put in its way.
class FaultyFiles : public PosixDosFiles {
public:
    using PosixDosFiles::PosixDosFiles;

    std::optional<std::uint64_t> freeBytes;  // what freeSpace answers
    int failingCopyStep = -1;                // this copyData step (0 first) fails to write
    std::function<void()> onCopyStep;        // after each copyData step
    std::function<void()> onRemove;          // after each remove
    std::string fullAtFinish;                // the copy of this host name is kept full

    DosStatus freeSpace(int drive, std::uint64_t& bytes) override {
        if (freeBytes) {
            bytes = *freeBytes;
            return DosStatus::success();
        }
        return PosixDosFiles::freeSpace(drive, bytes);
    }
    DosStatus copyData(FileHandle from, FileHandle to, std::span<std::uint8_t> buffer,
                       CopyStep& step) override {
        if (copySteps++ == failingCopyStep) {
            step = CopyStep{};
            return DosStatus::failure(dos::writeFault);
        }
        const DosStatus status = PosixDosFiles::copyData(from, to, buffer, step);
        if (onCopyStep) {
            onCopyStep();
        }
        return status;
    }
    DosStatus createCopy(const CopyTarget& target, FileHandle source, FileHandle& handle) override {
        const DosStatus status = PosixDosFiles::createCopy(target, source, handle);
        if (status && target.hostName == fullAtFinish) {
            fullCopy_ = handle;
        }
        return status;
    }
    // As a disk that reports itself full only when the file is closed.
    DosStatus finishCopy(FileHandle copy, bool keep) override {
        const DosStatus status = PosixDosFiles::finishCopy(copy, keep && copy != fullCopy_);
        if (copy != fullCopy_) {
            return status;
        }
        fullCopy_ = kNoHandle;
        return keep ? DosStatus::failure(dos::diskFull) : status;
    }
    DosStatus remove(std::string_view path) override {
        const DosStatus status = PosixDosFiles::remove(path);
        if (onRemove) {
            onRemove();
        }
        return status;
    }
    int copySteps = 0;

private:
    FileHandle fullCopy_ = kNoHandle;
};

class OpsRig {
public:
    // configure: changes to the drive mapping before the view is built.
    explicit OpsRig(std::vector<char> extraDrives = {'A', 'D'},
                    std::function<void(PosixConfig&)> configure = {})
        : t(optionsFor(std::move(extraDrives), std::move(configure))) {}

    SimApp t;
    App& app() { return t.app(); }
    FaultyFiles& files() { return static_cast<FaultyFiles&>(t.files()); }

    // Builds the main screen, as the main loop does after every fresh read.
    void build() {
        t.run([&] { app().mainLoop.rebuild(); });
    }
    SlotPos slotOf(std::string_view name) {
        for (SlotPos p{}; ListPage::onPage(p); p = ListPage::nextInPageOrder(p)) {
            if (app().listPage.slotNameAt(p) == name) {
                return p;
            }
        }
        ADD_FAILURE() << name << " is not on the page";
        return SlotPos{};
    }
    void tag(std::initializer_list<std::string_view> names) {
        ListPage& page = app().listPage;
        const SlotPos cursor = page.cursor;
        for (std::string_view name : names) {
            page.cursor = slotOf(name);
            page.toggleTag();
            page.repaintCursorSlot();
        }
        page.cursor = cursor;
    }
    bool tagged(std::string_view name) { return app().listPage.taggedAt(slotOf(name)); }
    void cursorTo(std::string_view name) {
        app().listPage.repaintCursorSlot();
        app().listPage.cursor = slotOf(name);
        app().listPage.drawCursor();
    }

    // The operation over the scripted keys; nullopt when it was still waiting
    // as the script ran out.
    std::optional<Refresh> run(const std::function<Refresh()>& operation) {
        Refresh refresh = Refresh::none;
        if (t.run([&] { refresh = operation(); })) {
            return std::nullopt;
        }
        return refresh;
    }
    // Copy or move into the destination typed, then the keys given.
    std::optional<Refresh> copyTo(MoveMode mode, std::string_view destination,
                                  const std::vector<KeyCode>& then = {}) {
        t.type(destination);
        t.key(key::Enter);
        for (const KeyCode k : then) {
            t.key(k);
        }
        return run([&] { return app().copyMove.copyOrMoveTagged(mode); });
    }

    // Records what the row shows at every pause: the messages shown for a
    // moment, and those a beep goes with.
    void watchPauses(int row) {
        t.sim().clock.onSleep = [this, row] { paused_.insert(t.row(row)); };
    }
    // Whether the watched row showed text at col during a pause.
    bool pausedWith(int col, std::string_view text) const {
        for (const std::string& shown : paused_) {
            if (shown.compare(static_cast<std::size_t>(col), text.size(), text) == 0) {
                return true;
            }
        }
        return false;
    }

    std::size_t beepsOf(BeepKind kind) {
        std::size_t n = 0;
        for (const Beep& b : t.beeps()) {
            n += b.kind == kind ? 1 : 0;
        }
        return n;
    }

private:
    static SimAppOptions optionsFor(std::vector<char> extraDrives,
                                    std::function<void(PosixConfig&)> configure) {
        SimAppOptions options{.extraDrives = std::move(extraDrives)};
        options.makeFiles = [configure](PosixConfig config) {
            if (configure) {
                configure(config);
            }
            return std::make_unique<FaultyFiles>(std::move(config));
        };
        return options;
    }
    std::set<std::string> paused_;
};

}  // namespace qv::test
