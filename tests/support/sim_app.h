// The shared test fixture: a fresh App on the simulated backend over real
// files in a temporary directory.
//
//   <tmp>/c/         drive C: (the start directory; the App starts here)
//   <tmp>/d/ ...     further drives asked for in SimAppOptions::extraDrives
//   <tmp>/lpt1.out   LPT1 (and PRN), <tmp>/lpt2.out LPT2, <tmp>/com1.out COM1
//
// The directory is removed when the SimApp goes. Typical use:
//
//   SimApp t;
//   t.writeFile("A.TXT", "hello\r\n");
//   t.sim().type("12");
//   t.sim().key(key::Enter);
//   EXPECT_TRUE(t.run([&] { t.app().input.readLine(buffer); }));  // false: ended by itself
//   EXPECT_EQ(t.row(3).substr(10, 5), "hello");
//
// run() returns true when the script ran out (the simulated backend's
// end-of-script signal) and false when the body returned. The App is fresh:
// nothing of start-up has run, so the mouse counts as absent until
// app().mouse.resetMouse() (sim().mouse.installed decides what it finds).
// Environment variables (MIRVDATA ...) go in sim().system before the body runs.
// Scripted keys arrive one at a time when the program waits for input, so a
// flush before a prompt keeps them; sim().typeAhead(k) queues a key that is
// waiting at once (Esc pressed during a print run, type-ahead for a flush).
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "platform/host/posix/posix_dos_files.h"
#include "platform/sim/sim_platform.h"

namespace qv::test {

// A local date and time for a file's modification time.
struct FileStamp {
    int year = 1991, month = 1, day = 5, hour = 9, minute = 5, second = 0;
};

struct SimAppOptions {
    bool colorDisplay = true;
    // Letters mapped to <tmp>/<letter>/ besides C:.
    std::vector<char> extraDrives{};
    // Builds the file view from its configuration: a test's own PosixDosFiles
    // (one with faults, other drive mappings) in place of the plain one.
    std::function<std::unique_ptr<PosixDosFiles>(PosixConfig)> makeFiles{};
};

// Stands in for the screens of the given commands and records each call, so a
// test sees which command a key or click handed on.
class CommandRecorder {
public:
    CommandRecorder(App& app, const std::vector<Command>& commands,
                    Refresh answer = Refresh::none) {
        for (Command c : commands) {
            app.commands.bind(c, [this, c, answer] {
                seen.push_back(c);
                return answer;
            });
        }
    }
    std::vector<Command> seen;

    static std::vector<Command> all() {
        std::vector<Command> commands;
        for (int c = 1; c < kCommandCount; ++c) {
            commands.push_back(static_cast<Command>(c));
        }
        return commands;
    }
};

class SimApp {
public:
    explicit SimApp(SimAppOptions options = {});
    ~SimApp();
    SimApp(const SimApp&) = delete;
    SimApp& operator=(const SimApp&) = delete;

    App& app() { return *app_; }
    SimPlatform& sim() { return *sim_; }
    const SimPlatform& sim() const { return *sim_; }
    PosixDosFiles& files() { return *files_; }

    // ---- files (paths relative to C:'s host directory, "/" between parts)
    std::filesystem::path root() const { return root_ / "c"; }
    std::filesystem::path hostPath(std::string_view relative) const;
    std::filesystem::path drivePath(char letter) const;
    void writeFile(std::string_view relative, std::string_view bytes,
                   std::optional<FileStamp> modified = std::nullopt);
    void makeDirectory(std::string_view relative);
    bool fileExists(std::string_view relative) const;
    // The file's bytes; empty when it does not exist.
    std::string readFile(std::string_view relative) const;
    // What was sent to a port: "lpt1", "lpt2" or "com1".
    std::string portOutput(std::string_view port) const;

    // ---- script (shortcuts to sim())
    void key(KeyCode k) { sim_->key(k); }
    void keys(std::initializer_list<KeyCode> ks) { sim_->keys(ks); }
    void type(std::string_view text) { sim_->type(text); }
    void click(int row, int col, SimButton b = SimButton::left) { sim_->click(row, col, b); }

    // Runs body until it returns (false) or the script runs out (true).
    bool run(const std::function<void()>& body);

    // ---- screen
    std::string row(int r) const { return sim_->rowText(r); }
    Cell cell(int r, int c) const { return sim_->cell(r, c); }
    std::vector<Beep> beeps() const { return sim_->beeps(); }

private:
    std::filesystem::path root_;
    std::unique_ptr<PosixDosFiles> files_;
    std::unique_ptr<SimPlatform> sim_;
    std::unique_ptr<App> app_;
};

}  // namespace qv::test
