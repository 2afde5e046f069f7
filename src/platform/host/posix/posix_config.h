// Where the DOS view of the host system points: drives, start directory, ports.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace qv {

struct PosixConfig {
    std::map<char, std::string> drives{{'C', "/"}};  // letter -> host directory
    std::string startDirectory;                      // host dir current at start (cwd)
    // Port destinations: "cups", "cups:QUEUE", "cups-raw:QUEUE", "cups-pdf:QUEUE"
    // (each optionally followed by job options), "pdf:PATH", a host path,
    // "" = not ready.
    std::string lpt1 = "cups", lpt2, com1 = "/dev/ttyS0";
    // Names the paper of pages rendered where no queue says its own.
    std::string papersizeFile = "/etc/papersize";
    // How long a port write may make no progress before it counts as failed.
    int portTimeoutMs = 10000;
    // How long a CUPS destination check may take in all, and how long a
    // server that let a wait run out counts as silent (not asked again).
    int spoolerCheckMs = 3000;
    int spoolerSilentMs = 10000;
    // How long a change time must lie in the past before a listing or an
    // access answer kept with it is trusted: two changes within one
    // timestamp step share it (FAT keeps two-second steps).
    int stampSettleMs = 2000;

    // QUENVARIL_DRIVES="C=/;D=/mnt/usb", QUENVARIL_LPT1/LPT2/COM1, getcwd.
    static PosixConfig fromEnvironment();
    // Starts in directory rather than the working directory; drives named by
    // a relative path keep counting from the working directory.
    void startIn(const std::string& directory);
};

// "C=/;D=/mnt/usb" over the defaults: each entry adds or replaces a letter,
// "X=" removes one; malformed entries are skipped.
std::map<char, std::string> parseDriveList(std::string_view text,
                                           std::map<char, std::string> drives);

}  // namespace qv
