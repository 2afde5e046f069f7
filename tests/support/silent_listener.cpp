/*
 * Plays a spooler that accepts connections and then stays silent. The constructor gets a loopback
 * port and starts a thread on acceptAll(), which keeps the accepted descriptors in held_ until the
 * destructor; the fixture points CUPS_SERVER at that port.
 */
#include "support/silent_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace qv::test {

SilentListener::SilentListener() {
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    // Port 0 lets the kernel choose, and getsockname tells the number. On a failure port_ stays 0
    // and no thread starts; address() is then empty, which SetUp() checks.
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&addr), &length) != 0 ||
        ::listen(socket_, 16) != 0) {
        return;
    }
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { acceptAll(); });
}

// The join comes before held_ is read, as the thread fills it without a lock.
SilentListener::~SilentListener() {
    stopping_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    for (int fd : held_) {
        ::close(fd);
    }
    if (socket_ >= 0) {
        ::close(socket_);
    }
}

std::string SilentListener::address() const {
    return port_ == 0 ? std::string() : "127.0.0.1:" + std::to_string(port_);
}

void SilentListener::acceptAll() {
    while (!stopping_) {
        pollfd p{socket_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) {
            continue;
        }
        const int client = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) {
            // Kept before it is counted, so connections() does not run ahead of held_.
            held_.push_back(client);
            ++accepted_;
        }
    }
}

void SilentSpoolerTest::SetUp() {
    ASSERT_FALSE(spooler.address().empty()) << "no loopback port for the silent spooler";
    if (const char* old = std::getenv("CUPS_SERVER")) {
        savedServer_ = old;
    }
    ::setenv("CUPS_SERVER", spooler.address().c_str(), 1);
}

void SilentSpoolerTest::TearDown() {
    if (savedServer_) {
        ::setenv("CUPS_SERVER", savedServer_->c_str(), 1);
    } else {
        ::unsetenv("CUPS_SERVER");
    }
}

}  // namespace qv::test
