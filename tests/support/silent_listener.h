// A print spooler that hangs: a loopback port that takes every connection and
// never reads or answers a byte. CUPS_SERVER points at it for a SilentSpoolerTest.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qv::test {

class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    // For CUPS_SERVER: "127.0.0.1:PORT"; empty when no port could be had.
    std::string address() const;
    // Connections taken so far.
    int connections() const { return accepted_; }

private:
    void acceptAll();

    int socket_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0};
    std::vector<int> held_;  // kept open, unread, until the listener goes
    std::thread thread_;
};

// A test whose CUPS_SERVER is a SilentListener (put back afterwards).
class SilentSpoolerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    SilentListener spooler;

private:
    std::optional<std::string> savedServer_;
};

}  // namespace qv::test
