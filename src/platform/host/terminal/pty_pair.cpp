/*
 * Opens both ends of a pseudo-terminal and runs a thread that empties the master into a string.
 * type() writes to the master from the caller's thread, takeOutput() waits for silence and takes
 * the string under the reader's lock, and the destructor joins the thread before closing the
 * descriptors.
 */
#include "platform/host/terminal/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace qv::term {

// Drains the master continuously, so a large frame never blocks the writer.
struct PtyPair::Reader {
    // Guards output and lastByte; stop is atomic and read without it.
    std::mutex lock;
    std::string output;
    std::chrono::steady_clock::time_point lastByte = std::chrono::steady_clock::now();
    std::atomic<bool> stop{false};
    std::thread thread;

    void run(int fd) {
        char bytes[4096];
        while (!stop.load()) {
            pollfd p{fd, POLLIN, 0};
            // The 10 ms limit lets the loop notice stop even when nothing arrives.
            if (::poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN)) {
                continue;
            }
            const ssize_t n = ::read(fd, bytes, sizeof bytes);
            if (n <= 0) {
                continue;
            }
            std::lock_guard<std::mutex> guard(lock);
            output.append(bytes, static_cast<std::size_t>(n));
            lastByte = std::chrono::steady_clock::now();
        }
    }
};

std::unique_ptr<PtyPair> PtyPair::open(int rows, int cols) {
    std::unique_ptr<PtyPair> pty(new PtyPair());
    pty->master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    // On a failed step the destructor closes whatever was opened, since unopened descriptors are
    // still -1 and reader_ is null.
    if (pty->master_ < 0 || ::grantpt(pty->master_) != 0 || ::unlockpt(pty->master_) != 0) {
        return nullptr;
    }
    const char* name = ::ptsname(pty->master_);
    if (name == nullptr) {
        return nullptr;
    }
    pty->slave_ = ::open(name, O_RDWR | O_NOCTTY);
    if (pty->slave_ < 0) {
        return nullptr;
    }
    pty->resize(rows, cols);
    pty->reader_ = std::make_unique<Reader>();
    Reader* reader = pty->reader_.get();
    const int master = pty->master_;
    // The thread holds a plain pointer and descriptor; both outlive it because the destructor
    // joins first.
    reader->thread = std::thread([reader, master] { reader->run(master); });
    return pty;
}

PtyPair::~PtyPair() {
    if (reader_ != nullptr) {
        reader_->stop = true;
        reader_->thread.join();
    }
    if (slave_ >= 0) {
        ::close(slave_);
    }
    if (master_ >= 0) {
        ::close(master_);
    }
}

void PtyPair::type(std::string_view bytes) {
    while (!bytes.empty()) {
        // write may accept only part, so the rest is offered again; an error abandons it.
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::string PtyPair::takeOutput(int quietMs) {
    const auto quiet = std::chrono::milliseconds(quietMs);
    const auto called = std::chrono::steady_clock::now();
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(reader_->lock);
            const auto now = std::chrono::steady_clock::now();
            // lastByte alone may be long past when the call begins, so silence is also measured
            // from the call. With quietMs 30, a byte arriving 20 ms in moves the earliest return
            // to about 50 ms.
            if (now - reader_->lastByte >= quiet && now - called >= quiet) {
                std::string out;
                out.swap(reader_->output);
                return out;
            }
        }
        // Sleeps after the guard is released, so the reader can append meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void PtyPair::resize(int rows, int cols) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    ::ioctl(master_, TIOCSWINSZ, &size);
}

}  // namespace qv::term
