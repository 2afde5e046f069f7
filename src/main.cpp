// quenvaril: the terminal program. Takes a directory or a file to start in,
// --help and --version.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/app.h"
#include "app/startup.h"
#include "platform/host/host_platform.h"
#include "platform/host/start_place.h"

namespace {

constexpr const char* kVersion = "Quenvaril V6.3 for Linux terminals\n";

// Names the options parseCommandLine takes, so the two have to change together; "--" is taken as
// well but not listed.
constexpr const char* kHelp =
    "Usage: quenvaril [DIR | FILE]\n"
    "       quenvaril -h | --help | --version\n"
    "A full-screen 80 x 25 text-file lister and printer. It starts in DIR, or in\n"
    "FILE's folder with the cursor on FILE, else in the current directory;\n"
    "everything else is set inside the program and kept in its settings file.\n"
    "\n"
    "Keys in the list:\n"
    "  Arrows, Home, End, PgDn  move the cursor bar; PgDn shows the next page\n"
    "  Space, Tab               tag or untag a file; every file of the page\n"
    "  Enter                    the View menu of a file, the Dir menu of a directory\n"
    "  V P F X D S H            the View, Print, File, X Drive, Dir, Set, Help menus\n"
    "  R                        redirect the file under the cursor into a file\n"
    "  F1                       help; Ctrl-A, Alt-A and F10 list the other keys\n"
    "  Esc, Q                   quit (asks first)\n"
    "  Ctrl-C                   end at once; the settings are not saved\n"
    "  Ctrl-Z                   suspend; fg brings the program back\n"
    "In the viewer: PgDn, PgUp, Home, End, Up, Down; V line ends; / or Ctrl-F finds,\n"
    "  ? finds backward, n and N (F3, Shift-F3) again; Right, Left (with Ctrl: by 40)\n"
    "  move sideways; Esc leaves, or stops a long search.\n"
    "\n"
    "Environment:\n"
    "  MIRVDATA           directory of the settings file (mirv6.dat, or mirv6.mon\n"
    "                     on a monochrome terminal); default:\n"
    "                     $XDG_CONFIG_HOME/quenvaril, or ~/.config/quenvaril\n"
    "  QUENVARIL_DRIVES   drive letters to host directories, e.g.\n"
    "                     \"C=/;D=/mnt/usb;H=/home/ann\" (default C=/)\n"
    "  QUENVARIL_LPT1     LPT1 (and PRN): cups or cups:QUEUE (raw queues get the\n"
    "                     printer stream, others its pages as PDF), cups-raw:QUEUE,\n"
    "                     cups-pdf:QUEUE, pdf:PATH (the pages into a PDF file),\n"
    "                     or a device or file path (default cups); a CUPS queue\n"
    "                     may take lp -o options after its name, e.g.\n"
    "                     \"cups:office number-up=2 sides=two-sided-long-edge\"\n"
    "  QUENVARIL_LPT2     LPT2, likewise (default: none, not ready)\n"
    "  QUENVARIL_COM1     COM1 (and AUX), likewise (default /dev/ttyS0)\n"
    "  QUENVARIL_TEXT     how files' text is read: auto (UTF-8 files are converted\n"
    "                     to code page 437), cp437 (byte for byte) or utf-8\n"
    "  NO_COLOR           show the monochrome display\n"
    "  ESCDELAY           milliseconds that tell a lone Esc from Alt+key (25)\n";

// run goes on to the program; the other three make main print something and return.
enum class Request { run, help, version, refused };

struct CommandLine {
    // The defaults describe a call without arguments: run, with no start place.
    Request request = Request::run;
    // No value means no argument was given. An empty argument still counts as a path and is handed
    // to findStartPlace.
    std::optional<std::string> path;  // DIR or FILE
    std::string error;
};

// Starts from a fresh line, so a path read before the deciding option is dropped.
CommandLine answer(Request request, std::string error = {}) {
    CommandLine line;
    line.request = request;
    line.error = std::move(error);
    return line;
}

// Reads from left to right, and the first argument that settles the matter wins: "a --help b"
// gives the help, while "a b --help" is refused at b.
CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine line;
    bool options = true;  // until "--"
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options && arg == "--") {
            // From here on a leading dash means nothing special, so "-- -notes" starts at
            // "-notes", and a second "--" is itself a path.
            options = false;
        } else if (options && (arg == "-h" || arg == "--help")) {
            return answer(Request::help);
        } else if (options && arg == "--version") {
            return answer(Request::version);
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            // A lone "-" does not get here: it is one character long and is taken as a path.
            return answer(Request::refused,
                          "unknown option '" + std::string(arg) + "'; try --help");
        } else if (line.path) {
            return answer(Request::refused, "one DIR or FILE at most; try --help");
        } else {
            line.path = std::string(arg);
        }
    }
    return line;
}

}  // namespace

// Help, version and refusals are dealt with before the platform is started, so they print as plain
// output. The exit status is 0 for help and version, 2 for a bad command line or start place, 1
// when the platform does not start, and otherwise what the lifecycle returns.
int main(int argc, char** argv) {
    const CommandLine line = parseCommandLine(argc, argv);
    switch (line.request) {
        case Request::help:
            std::fputs(kHelp, stdout);
            return 0;
        case Request::version:
            std::fputs(kVersion, stdout);
            return 0;
        case Request::refused:
            std::fprintf(stderr, "quenvaril: %s\n", line.error.c_str());
            return 2;
        case Request::run:
            break;
    }
    // Read before the path is looked at, because findStartPlace needs the configuration to place
    // it.
    qv::PosixConfig config = qv::PosixConfig::fromEnvironment();
    // Stays empty when no path was given.
    std::string startFile;
    if (line.path) {
        std::string error;
        const std::optional<qv::host::StartPlace> place =
            qv::host::findStartPlace(*line.path, config, error);
        if (!place) {
            std::fprintf(stderr, "quenvaril: %s\n", error.c_str());
            return 2;
        }
        // Has to happen before the configuration is moved into the host below; a later change to
        // config would not reach it.
        config.startIn(place->directory);
        startFile = place->fileName;
    }
    qv::HostPlatform host(std::move(config));
    std::string message;
    if (!host.start(message)) {
        std::fprintf(stderr, "quenvaril: %s\n", message.c_str());
        return 1;
    }
    // Declared outside the block so that it outlives the App.
    int code = 0;
    {
        // The inner block ends the App before host.stop(), so its destructor still runs with the
        // platform it was given started.
        qv::App app(host.platform());
        // Set before run(), which does not return until the session is over.
        app.startup.startFile = startFile;
        code = app.lifecycle.run();
    }
    host.stop();
    return code;
}
