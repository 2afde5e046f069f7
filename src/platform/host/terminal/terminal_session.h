// Owns the terminal for one run: raw mode, the alternate screen, the mouse modes,
// colours and the signal handlers. With the handlers on, the terminal's interrupt
// and suspend keys (Ctrl-C, Ctrl-Z) keep their meaning; its quit key is off, since
// a line input takes Ctrl-\ (1Ch) as a character. The destructor gives the
// terminal back as it was; SIGINT, SIGTERM, SIGHUP and SIGQUIT restore it and end
// the program by the same signal (the shell sees the usual status 128 + n), unless
// a print job asks them to wait (platform/host/signals/end_signal.h); SIGSEGV,
// SIGABRT, SIGBUS and SIGFPE write a precomputed restore sequence and re-raise;
// SIGTSTP leaves the screen and stops, and SIGCONT comes back and redraws
// everything.
#pragma once

#include <memory>
#include <string>

#include "platform/host/terminal/cell_style.h"
#include "platform/host/terminal/farewell.h"

namespace qv::term {

struct TerminalStreams {
    int inFd = 0;
    int outFd = 1;
    std::string termName;       // empty: $TERM
    bool handleSignals = true;  // off for a terminal a test opens on a pty
    bool noColor = false;       // NO_COLOR is set
};

class TerminalSession {
public:
    // Takes over the terminal; answers nullptr with a message when it cannot.
    static std::unique_ptr<TerminalSession> open(const TerminalStreams& streams,
                                                 std::string& error);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    int inFd() const { return inFd_; }
    DisplayKind displayKind() const { return kind_; }
    // The colours its terminfo entry gives (0 for none), NO_COLOR or not.
    int colorCount() const { return colorCount_; }
    int pairBase() const { return pairBase_; }
    bool utf8() const { return utf8_; }
    // Whether the terminal reports a mouse (its terminfo describes xterm mouse
    // reports); the Linux console does not without a mouse daemon.
    bool mouseCapable() const { return mouseCapable_; }
    void enableMouse();

    // Signal news for the main flow, each answered once.
    bool takeResized();
    bool takeContinued();
    // The terminal's size now (rows, columns), resizing ncurses' idea of it.
    void updateSize(int& rows, int& cols);
    // Back on the screen after a stop: raw mode, alternate screen, mouse again.
    void reenter();
    // Off, the suspend key arrives as its character (a line input takes 1Ah).
    void setSuspendKeyOn(bool on);
    // The cursor as an underline (where the terminal can set its shape) or hidden.
    void setCursorVisible(bool visible);
    void ringBell();
    // The terminal's sequences for the text written after the session.
    const TerminalCodes& codes() const;
    // Written on the normal screen once the terminal is given back.
    void leaveWith(std::string text);

private:
    TerminalSession() = default;
    bool init(const TerminalStreams& streams, std::string& error);
    void initColors(bool noColor);
    void buildRestoreSequences();
    // Raw mode with the interrupt and suspend keys left on.
    void keepSignalKeys();
    void applyRawModes();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    int inFd_ = 0;
    int outFd_ = 1;
    DisplayKind kind_ = DisplayKind::monochrome;
    int pairBase_ = 0;
    bool utf8_ = false;
    bool mouseCapable_ = false;
    int colorCount_ = 0;
    bool mouseOn_ = false;
    int cursorState_ = -1;  // unknown
    bool signals_ = false;
};

}  // namespace qv::term
