// quenvaril: the terminal program. Takes no arguments but --help and --version.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/app.h"
#include "app/startup.h"
#include "platform/host/host_platform.h"
#include "platform/host/terminal/cp437_glyphs.h"

namespace {

constexpr const char* kVersion = "Quenvaril V6.3 for Linux terminals\n";

constexpr const char* kHelp =
    "Usage: quenvaril\n"
    "A full-screen 80 x 25 text-file lister and printer. It takes no arguments;\n"
    "everything is set inside the program and kept in its settings file.\n"
    "\n"
    "Environment:\n"
    "  MIRVDATA           directory of the settings file (mirv6.dat, or mirv6.mon\n"
    "                     on a monochrome terminal); default: the start directory\n"
    "  QUENVARIL_DRIVES   drive letters to host directories, e.g.\n"
    "                     \"C=/;D=/mnt/usb;H=/home/ann\" (default C=/)\n"
    "  QUENVARIL_LPT1     LPT1 (and PRN): cups or cups:QUEUE (raw queues get the\n"
    "                     printer stream, others its pages as PDF), cups-raw:QUEUE,\n"
    "                     cups-pdf:QUEUE, pdf:PATH (the pages into a PDF file),\n"
    "                     or a device or file path (default cups)\n"
    "  QUENVARIL_LPT2     LPT2, likewise (default: none, not ready)\n"
    "  QUENVARIL_COM1     COM1 (and AUX), likewise (default /dev/ttyS0)\n"
    "  QUENVARIL_TEXT     how files' text is read: auto (UTF-8 files are converted\n"
    "                     to code page 437), cp437 (byte for byte) or utf-8\n"
    "  NO_COLOR           show the monochrome display\n"
    "  ESCDELAY           milliseconds that tell a lone Esc from Alt+key (25)\n";

// The last frame as plain text, down to its last non-blank row: the program's
// screen leaves with the terminal's alternate screen, so the sign-off is
// written again on the normal one.
std::string lastFrameText(const qv::VideoBuffer& video) {
    std::string text;
    std::string pending;
    for (int row = 0; row < qv::kScreenRows; ++row) {
        std::string line;
        for (int col = 0; col < qv::kScreenCols; ++col) {
            qv::term::appendUtf8(line, qv::term::cp437ToUnicode(video.at(row, col).ch));
        }
        line.erase(line.find_last_not_of(' ') + 1);
        pending += line;
        pending += '\n';
        if (!line.empty()) {
            text += pending;
            pending.clear();
        }
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        if (std::strcmp(argv[1], "--version") == 0) {
            std::fputs(kVersion, stdout);
            return 0;
        }
        if (std::strcmp(argv[1], "--help") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        std::fprintf(stderr, "unknown option '%s'; try --help\n", argv[1]);
        return 2;
    }
    qv::HostPlatform host;
    std::string message;
    if (!host.start(message)) {
        std::fprintf(stderr, "quenvaril: %s\n", message.c_str());
        return 1;
    }
    int code = 0;
    {
        qv::App app(host.platform());
        code = app.lifecycle.run();
    }
    const std::string farewell = lastFrameText(host.platform().video.buffer());
    host.stop();
    std::fputs(farewell.c_str(), stdout);
    return code;
}
