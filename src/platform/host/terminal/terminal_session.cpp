#include "platform/host/terminal/terminal_session.h"

#include <curses.h>
#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>

#include "platform/host/signals/end_signal.h"

namespace qv::term {
namespace {

constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
// Every signal whose default ends the program ends it through the terminal's
// restore, but for the two ignored: a write beyond the file-size limit, or to
// a pipe nobody reads, fails as the write it is (a full disk, a device fault).
constexpr std::array kEndSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};
constexpr std::array kFatalSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE,
                                      SIGILL,  SIGTRAP, SIGSYS, SIGXCPU};
constexpr std::array kIgnoredSignals = {SIGXFSZ, SIGPIPE};

// What the signal handlers need, prepared while the terminal is taken over. A
// handler may only write bytes and set the tty modes, so everything is in place.
struct RestoreData {
    // Negative means there is nothing to restore. init() sets it last, once the other fields are
    // valid.
    int outFd = -1;
    int ttyFd = -1;
    std::array<char, 512> leave{};
    std::size_t leaveLength = 0;
    termios original{};
};
RestoreData gRestore;
// Set by a handler on whichever thread takes the signal, so atomic; a
// lock-free one is safe in a handler.
std::atomic<int> gResized = 0;
std::atomic<int> gContinued = 0;
static_assert(std::atomic<int>::is_always_lock_free);

// Goes on after a short write: if 40 of 100 bytes were taken, the next call sends the other 60. An
// error other than EINTR drops the rest. It calls only write(), so handlers may use it too.
void writeAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        data += n;
        length -= static_cast<std::size_t>(n);
    }
}

void restoreFromHandler() {
    if (gRestore.outFd < 0) {
        return;
    }
    writeAll(gRestore.outFd, gRestore.leave.data(), gRestore.leaveLength);
    ::tcsetattr(gRestore.ttyFd, TCSANOW, &gRestore.original);
}

// An end signal waits while a print job is open, for the program to cancel it.
void onEndSignal(int sig) {
    // When the signal is deferred the terminal stays as it is; the main flow finds the signal
    // through host::pendingEndSignal() after its next poll.
    if (host::deferEndSignal(sig)) {
        return;
    }
    restoreFromHandler();
    host::endBySignal(sig);
}

void onFatalSignal(int sig) {
    // SA_RESETHAND made the action the default again; SA_NODEFER lets it land now.
    restoreFromHandler();
    ::raise(sig);
}

template <std::size_t N>
void installAll(const std::array<int, N>& signals, const struct sigaction& action,
                std::array<struct sigaction, N>& old) {
    for (std::size_t i = 0; i < N; ++i) {
        ::sigaction(signals[i], &action, &old[i]);
    }
}

template <std::size_t N>
void restoreAll(const std::array<int, N>& signals, const std::array<struct sigaction, N>& old) {
    for (std::size_t i = 0; i < N; ++i) {
        ::sigaction(signals[i], &old[i], nullptr);
    }
}

void onResize(int) {
    gResized = 1;
}

// The size counts as changed too, since the window may have been resized during the stop. This
// also covers SIGSTOP, which no handler can see coming.
void onContinue(int) {
    gContinued = 1;
    gResized = 1;
}

void onStop(int) {
    // The interrupted code may be about to test errno, as the pump does after read().
    const int savedErrno = errno;
    restoreFromHandler();
    struct sigaction ours {};
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(SIGTSTP, &dfl, &ours);
    // SIGTSTP is blocked while its own handler runs, so without the unblocking the raise would
    // stay pending and not stop the program here. Blocking it again before the handler is put back
    // keeps a second stop from nesting.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    ::raise(SIGTSTP);  // stopped here until SIGCONT
    ::sigprocmask(SIG_BLOCK, &stop, nullptr);
    ::sigaction(SIGTSTP, &ours, nullptr);
    gContinued = 1;
    gResized = 1;
    errno = savedErrno;
}

// A terminfo string without its padding marks, or empty when the terminal has none.
// Whether the terminal type can move the cursor, asked of terminfo alone, so
// that a terminal which cannot is left exactly as it was. An unknown type
// answers yes here; newterm reports it.
bool canAddressCursor(const char* name, int fd) {
    int status = 0;
    // With a status pointer setupterm returns an error; with a null one it would print a message
    // and exit the program.
    if (setupterm(name, fd, &status) != OK) {
        return true;
    }
    const char* cup = tigetstr(const_cast<char*>("cup"));
    const bool can = cup != nullptr && cup != reinterpret_cast<const char*>(-1) && *cup != '\0';
    del_curterm(cur_term);
    return can;
}

// The terminal type for a message: the one asked for, or else TERM's.
std::string typeName(const char* name) {
    const char* term = name != nullptr ? name : std::getenv("TERM");
    return term != nullptr ? term : "";
}

// These strings are sent with plain write(), which would print a padding mark such as "$<100/>" as
// text, so the marks are cut out. A "$<" with no closing ">" is copied unchanged. tigetstr answers
// null for a capability the terminal lacks and -1 for a name that is no string capability; both
// give an empty string.
std::string capability(const char* name) {
    const char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
        return {};
    }
    std::string out;
    for (const char* p = value; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        out.push_back(*p);
    }
    return out;
}

// For an entry of "\E[%p1%d q" this gives ESC [ 3 space q. The result is copied because tiparm
// reuses its buffer.
std::string cursorShapeUnderline() {
    const char* ss = tigetstr(const_cast<char*>("Ss"));
    if (ss == nullptr || ss == reinterpret_cast<const char*>(-1)) {
        return {};
    }
    const char* text = tiparm(ss, 3);  // blinking underline, as the PC cursor
    return text != nullptr ? std::string(text) : std::string();
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// A parameterised capability; empty when the terminal has none.
std::function<std::string(int, int)> parameterised(const char* name) {
    return [format = capability(name)](int a, int b) {
        const char* text = format.empty() ? nullptr : tiparm(format.c_str(), a, b);
        return text != nullptr ? std::string(text) : std::string();
    };
}

TerminalCodes terminalCodes() {
    TerminalCodes codes;
    codes.clear = capability("clear");
    codes.reset = capability("sgr0");
    codes.bold = capability("bold");
    codes.blink = capability("blink");
    codes.reverse = capability("rev");
    codes.underline = capability("smul");
    const auto setaf = parameterised("setaf");
    const auto setab = parameterised("setab");
    codes.foreground = [setaf](int colour) { return setaf(colour, 0); };
    codes.background = [setab](int colour) { return setab(colour, 0); };
    codes.moveTo = parameterised("cup");
    return codes;
}

}  // namespace

struct TerminalSession::Impl {
    SCREEN* screen = nullptr;
    FILE* out = nullptr;
    FILE* in = nullptr;
    std::string enter;        // alternate screen
    std::string hideCursor;   // civis
    std::string showCursor;   // cnorm + underline shape
    std::string resetCursor;  // Se: the terminal's own cursor shape
    // Without an alternate screen the last frame stays on the terminal: it is
    // cleared at exit, so the sign-off stands alone.
    std::string clearOnLeave;
    TerminalCodes codes;
    std::string farewell;
    termios raw{};
    std::array<struct sigaction, kEndSignals.size()> oldEnd{};
    std::array<struct sigaction, kFatalSignals.size()> oldFatal{};
    std::array<struct sigaction, kIgnoredSignals.size()> oldIgnored{};
    struct sigaction oldWinch {};
    struct sigaction oldCont {};
    struct sigaction oldStop {};
};

// When init() fails, destroying the half-built session undoes the steps that were reached.
std::unique_ptr<TerminalSession> TerminalSession::open(const TerminalStreams& streams,
                                                       std::string& error) {
    std::unique_ptr<TerminalSession> session(new TerminalSession());
    if (!session->init(streams, error)) {
        return nullptr;
    }
    return session;
}

bool TerminalSession::init(const TerminalStreams& streams, std::string& error) {
    if (!::isatty(streams.inFd) || !::isatty(streams.outFd)) {
        error = "standard input and output must be a terminal";
        return false;
    }
    const char* name = streams.termName.empty() ? nullptr : streams.termName.c_str();
    if (!canAddressCursor(name, streams.outFd)) {
        error = "terminal type \"" + typeName(name) +
                "\" cannot move the cursor (it has no cup capability)";
        return false;
    }
    impl_ = std::make_unique<Impl>();
    inFd_ = streams.inFd;
    outFd_ = streams.outFd;
    std::setlocale(LC_CTYPE, "");
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    if (::tcgetattr(inFd_, &gRestore.original) != 0) {
        error = "cannot read the terminal's settings";
        return false;
    }
    const int outCopy = ::dup(outFd_);
    const int inCopy = ::dup(inFd_);
    impl_->out = outCopy >= 0 ? ::fdopen(outCopy, "w") : nullptr;
    impl_->in = inCopy >= 0 ? ::fdopen(inCopy, "r") : nullptr;
    if (impl_->out == nullptr || impl_->in == nullptr) {
        error = "cannot open the terminal";
        return false;
    }
    signals_ = streams.handleSignals;
    gRestore.outFd = -1;  // no handler restores anything before the sequences exist
    if (signals_) {
        // Installed before ncurses starts, so it keeps out of these signals.
        struct sigaction sa {};
        sigemptyset(&sa.sa_mask);
        sa.sa_handler = onEndSignal;
        // No SA_RESTART: a wait the signal cuts short returns, so that a
        // signal left waiting is acted on at once.
        sa.sa_flags = 0;
        installAll(kEndSignals, sa, impl_->oldEnd);
        sa.sa_handler = onFatalSignal;
        sa.sa_flags = SA_RESETHAND | SA_NODEFER;
        installAll(kFatalSignals, sa, impl_->oldFatal);
        sa.sa_flags = 0;
        sa.sa_handler = SIG_IGN;
        installAll(kIgnoredSignals, sa, impl_->oldIgnored);
        sa.sa_handler = onResize;
        ::sigaction(SIGWINCH, &sa, &impl_->oldWinch);
        sa.sa_handler = onContinue;
        ::sigaction(SIGCONT, &sa, &impl_->oldCont);
        sa.sa_handler = onStop;
        ::sigaction(SIGTSTP, &sa, &impl_->oldStop);
    }
    impl_->screen = newterm(name, impl_->out, impl_->in);
    if (impl_->screen == nullptr) {
        error = "unknown terminal type \"" + typeName(name) + "\"";
        return false;
    }
    set_term(impl_->screen);
    raw();
    noecho();
    nonl();
    meta(stdscr, TRUE);
    typeahead(-1);  // input waiting must never cut a frame short
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    intrflush(stdscr, FALSE);
    ::tcgetattr(inFd_, &impl_->raw);
    if (signals_) {
        keepSignalKeys();
    }
    initColors(streams.noColor);

    const char* term = termname();
    const std::string_view termName = term != nullptr ? term : "";
    mouseCapable_ = !capability("kmous").empty() && !startsWith(termName, "linux");
    impl_->enter = capability("smcup");
    if (impl_->enter.empty()) {
        impl_->clearOnLeave = capability("clear");
    }
    impl_->hideCursor = capability("civis");
    impl_->showCursor = capability("cnorm") + cursorShapeUnderline();
    impl_->resetCursor = capability("Se");
    impl_->codes = terminalCodes();
    buildRestoreSequences();
    gRestore.outFd = outFd_;
    gRestore.ttyFd = inFd_;
    erase();
    refresh();
    setCursorVisible(false);
    return true;
}

void TerminalSession::initColors(bool noColor) {
    kind_ = DisplayKind::monochrome;
    pairBase_ = 0;
    // Taken before the early return, so the count is known even when colours are turned off.
    colorCount_ = std::max(tigetnum("colors"), 0);  // -1 absent, -2 not a number
    if (noColor || !has_colors() || start_color() == ERR) {
        return;
    }
    // Colours and pairs must both suffice: 256 colours with 256 pairs give color16, 8 with 64 give
    // color8, and 8 with 32 stay monochrome.
    if (COLORS >= 16 && COLOR_PAIRS >= 128) {
        kind_ = DisplayKind::color16;
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
        kind_ = DisplayKind::color8;
    } else {
        return;
    }
    const int count = pairCount(kind_);
    // Pair 0 belongs to ncurses and is not set here. With a pair to spare, ours start at 1;
    // otherwise the first one has to be pair 0. If the count is 64, a terminal with 256 pairs gets
    // base 1 and pairs 1 to 64, one with exactly 64 gets base 0 and pairs 1 to 63.
    pairBase_ = COLOR_PAIRS > count ? 1 : 0;
    for (int pair = 1; pair < count + pairBase_; ++pair) {
        const PairColors colors = pairColors(kind_, pair, pairBase_);
        init_pair(static_cast<short>(pair), static_cast<short>(colors.foreground),
                  static_cast<short>(colors.background));
    }
}

// Joins the bytes in the order a handler sends them, leaving the alternate screen last. Mouse
// reports are turned off whether or not they were on, since enableMouse() runs only later.
void TerminalSession::buildRestoreSequences() {
    std::string leave(kMouseOff);
    leave += capability("sgr0");
    leave += impl_->resetCursor;
    leave += capability("cnorm");
    leave += capability("rmcup");
    const std::size_t n = std::min(leave.size(), gRestore.leave.size());
    std::memcpy(gRestore.leave.data(), leave.data(), n);
    gRestore.leaveLength = n;
}

TerminalSession::~TerminalSession() {
    if (impl_ == nullptr) {
        return;
    }
    if (impl_->screen != nullptr) {
        set_term(impl_->screen);
        if (mouseOn_) {
            writeAll(outFd_, kMouseOff.data(), kMouseOff.size());
        }
        writeAll(outFd_, impl_->resetCursor.data(), impl_->resetCursor.size());
        curs_set(1);
        endwin();
        writeAll(outFd_, impl_->clearOnLeave.data(), impl_->clearOnLeave.size());
        writeAll(outFd_, impl_->farewell.data(), impl_->farewell.size());
        delscreen(impl_->screen);
    }
    if (impl_->out != nullptr) {
        std::fclose(impl_->out);
    }
    if (impl_->in != nullptr) {
        std::fclose(impl_->in);
    }
    gRestore.outFd = -1;
    if (gRestore.ttyFd >= 0 || impl_->screen != nullptr) {
        ::tcsetattr(inFd_, TCSANOW, &gRestore.original);
    }
    gRestore.ttyFd = -1;
    if (signals_) {
        restoreAll(kEndSignals, impl_->oldEnd);
        restoreAll(kFatalSignals, impl_->oldFatal);
        restoreAll(kIgnoredSignals, impl_->oldIgnored);
        ::sigaction(SIGWINCH, &impl_->oldWinch, nullptr);
        ::sigaction(SIGCONT, &impl_->oldCont, nullptr);
        ::sigaction(SIGTSTP, &impl_->oldStop, nullptr);
    }
}

// Written straight to the descriptor, past ncurses, so mouseOn_ is the only record of it;
// reenter() and the destructor go by that.
void TerminalSession::enableMouse() {
    if (mouseCapable_ && !mouseOn_) {
        writeAll(outFd_, kMouseOn.data(), kMouseOn.size());
        mouseOn_ = true;
    }
}

bool TerminalSession::takeResized() {
    return gResized.exchange(0) != 0;
}

bool TerminalSession::takeContinued() {
    return gContinued.exchange(0) != 0;
}

// When the call fails or reports a zero size, as a pty without a size does, the size ncurses
// already has is answered.
void TerminalSession::updateSize(int& rows, int& cols) {
    winsize size{};
    if (::ioctl(outFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        if (size.ws_row != LINES || size.ws_col != COLS) {
            resize_term(size.ws_row, size.ws_col);
        }
    }
    rows = LINES;
    cols = COLS;
}

void TerminalSession::reenter() {
    ::tcsetattr(inFd_, TCSANOW, &impl_->raw);
    std::string again = impl_->enter;
    if (mouseOn_) {
        again += kMouseOn;
    }
    // ncurses still believes the cursor is as it left it; make that true again.
    again += cursorState_ == 1 ? impl_->showCursor : impl_->hideCursor;
    writeAll(outFd_, again.data(), again.size());
    // Makes the next refresh repaint the whole screen, because ncurses' record of it no longer
    // holds.
    clearok(curscr, TRUE);
}

void TerminalSession::keepSignalKeys() {
    impl_->raw.c_lflag |= ISIG;
    impl_->raw.c_cc[VQUIT] = _POSIX_VDISABLE;
    applyRawModes();
}

void TerminalSession::setSuspendKeyOn(bool on) {
    if (!signals_ || impl_ == nullptr) {
        return;
    }
    const cc_t key = on ? gRestore.original.c_cc[VSUSP] : cc_t{_POSIX_VDISABLE};
    if (impl_->raw.c_cc[VSUSP] != key) {
        impl_->raw.c_cc[VSUSP] = key;
        applyRawModes();
    }
}

// ncurses keeps its own copy of the program's modes, for after endwin.
void TerminalSession::applyRawModes() {
    ::tcsetattr(inFd_, TCSANOW, &impl_->raw);
    def_prog_mode();
}

void TerminalSession::setCursorVisible(bool visible) {
    const int wanted = visible ? 1 : 0;
    // The state starts at -1, so the first call is sent whichever way it goes; later repeats send
    // nothing.
    if (cursorState_ == wanted) {
        return;
    }
    cursorState_ = wanted;
    curs_set(wanted);  // sent at once
    // The shape follows curs_set so that it is the last cursor setting the terminal gets.
    if (visible) {
        const std::string shape = cursorShapeUnderline();
        writeAll(outFd_, shape.data(), shape.size());
    }
}

void TerminalSession::ringBell() {
    // This is the ncurses function, which flashes the screen when the terminal has no bell.
    beep();
}

const TerminalCodes& TerminalSession::codes() const {
    return impl_->codes;
}

void TerminalSession::leaveWith(std::string text) {
    impl_->farewell = std::move(text);
}

}  // namespace qv::term
