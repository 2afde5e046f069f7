// Random settings files: start-up loads them, draws the title screen and the
// main screen, and must never crash, hang or overrun.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/app.h"
#include "app/startup.h"
#include "platform/host/posix/posix_dos_files.h"
#include "platform/sim/sim_platform.h"
#include "screen/keys.h"

namespace {

std::filesystem::path workDirectory() {
    static const std::filesystem::path dir = [] {
        char pattern[] = "/tmp/qv-fuzz-settings-XXXXXX";
        std::filesystem::path d = mkdtemp(pattern);
        std::ofstream(d / "README.TXT") << "text\r\n";
        std::ofstream(d / "LONG FILE NAME.txt") << "more\n";
        std::filesystem::create_directory(d / "SUB");
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto dir = workDirectory();
    {
        std::ofstream settings(dir / "mirv6.dat", std::ios::binary | std::ios::trunc);
        settings.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    qv::PosixConfig config;
    config.drives = {{'C', dir.string()}};
    config.startDirectory = dir.string();
    config.lpt1 = (dir / "lpt1.out").string();
    qv::PosixDosFiles files(config);
    qv::SimPlatform sim(files, true);
    qv::App app(sim.platform());
    // Past the title screen, a few moves over the list, then the script runs out.
    sim.type("x");
    sim.keys({qv::key::Down, qv::key::Right, qv::key::End, qv::key::Space, qv::key::PgDn});
    try {
        app.lifecycle.run();
    } catch (const qv::EndOfScript&) {
    }
    return 0;
}
