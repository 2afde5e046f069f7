/*
 * Lays out a temporary directory tree, points the drives and port files of one configuration into
 * it, then builds the file view, the simulated platform and the App, each on the one before. Tests
 * reach the same tree from the host side through paths under root_, before or after driving the
 * App with run().
 */
#include "support/sim_app.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

namespace qv::test {

namespace {

// create_directory returns false when the name is taken, so true proves this call made the
// directory and no other fixture has it. Other errors throw, which ends the loop.
std::filesystem::path makeTemporaryRoot() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        std::ostringstream name;
        name << "qv-test-" << std::hex << random() << random();
        const auto path = base / name.str();
        if (std::filesystem::create_directory(path)) {
            return path;
        }
    }
}

std::filesystem::file_time_type toFileTime(const FileStamp& s) {
    std::tm local{};
    // tm counts years from 1900 and months from 0: 5 January 1991 becomes 91, 0, 5.
    local.tm_year = s.year - 1900;
    local.tm_mon = s.month - 1;
    local.tm_mday = s.day;
    local.tm_hour = s.hour;
    local.tm_min = s.minute;
    local.tm_sec = s.second;
    // A negative value has mktime work out whether daylight saving applies on that date.
    local.tm_isdst = -1;
    const auto sys = std::chrono::system_clock::from_time_t(std::mktime(&local));
    return std::chrono::file_clock::from_sys(sys);
}

}  // namespace

SimApp::SimApp(SimAppOptions options) : root_(makeTemporaryRoot()) {
    PosixConfig config;
    config.drives = {{'C', root().string()}};
    std::filesystem::create_directory(root());
    for (char letter : options.extraDrives) {
        std::filesystem::create_directory(drivePath(letter));
        config.drives[letter] = drivePath(letter).string();
    }
    config.startDirectory = root().string();
    config.lpt1 = (root_ / "lpt1.out").string();
    config.lpt2 = (root_ / "lpt2.out").string();
    config.com1 = (root_ / "com1.out").string();
    files_ =
        options.makeFiles ? options.makeFiles(config) : std::make_unique<PosixDosFiles>(config);
    sim_ = std::make_unique<SimPlatform>(*files_, options.colorDisplay);
    app_ = std::make_unique<App>(sim_->platform());
}

SimApp::~SimApp() {
    // Users go before what they were built on, and all of them before the tree is removed.
    app_.reset();
    sim_.reset();
    files_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::filesystem::path SimApp::hostPath(std::string_view relative) const {
    // relative_path() drops a leading slash; with it, operator/ would discard root() and yield a
    // path outside the tree.
    return root() / std::filesystem::path(relative).relative_path();
}

std::filesystem::path SimApp::drivePath(char letter) const {
    // Setting bit 0x20 lowers an ASCII letter: 'D' (0x44) gives 'd' (0x64), so either case names
    // one directory.
    const char lower = static_cast<char>(letter | 0x20);
    return root_ / std::string(1, lower);
}

void SimApp::writeFile(std::string_view relative, std::string_view bytes,
                       std::optional<FileStamp> modified) {
    const auto path = hostPath(relative);
    std::filesystem::create_directories(path.parent_path());
    {
        // The inner scope closes the stream first; a later flush would overwrite the modification
        // time set below.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    if (modified) {
        std::filesystem::last_write_time(path, toFileTime(*modified));
    }
}

void SimApp::makeDirectory(std::string_view relative) {
    std::filesystem::create_directories(hostPath(relative));
}

bool SimApp::fileExists(std::string_view relative) const {
    return std::filesystem::exists(hostPath(relative));
}

namespace {

std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

std::string SimApp::readFile(std::string_view relative) const {
    return readWhole(hostPath(relative));
}

std::string SimApp::portOutput(std::string_view port) const {
    return readWhole(root_ / (std::string(port) + ".out"));
}

bool SimApp::run(const std::function<void()>& body) {
    try {
        // Other exceptions pass through to the test.
        body();
    } catch (const EndOfScript&) {
        return true;
    }
    return false;
}

}  // namespace qv::test
