// A private CUPS scheduler for tests: its own configuration, spool and logs in
// a temporary directory, listening on a free loopback port, with one raw queue
// whose device is a TCP listener run by the fixture itself.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qv::test {

class CupsServer {
public:
    CupsServer() = default;
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    // Whether cupsd, CUPS's admin commands and its socket backend are installed.
    static bool installed();

    // Starts the scheduler and adds the queue; false with the reason in why.
    bool start(std::string& why);
    // Kills the scheduler (the destructor does this too).
    void stop();
    // Stops and continues the scheduler (SIGSTOP, SIGCONT): a server that
    // hangs with its connections open.
    void pause();
    void resume();
    // Starts the stopped scheduler again on its port, with its queues and the
    // jobs it kept; false with the reason in why.
    bool restart(std::string& why);

    // One more queue on the same device: with the driver of a PPD file, or raw
    // when ppd is empty.
    bool addQueue(const std::string& name, const std::string& ppd);

    struct Job {
        int id = 0;
        std::string title;
        std::string user;
        std::string format;
        int state = 0;  // ipp_jstate_t
    };
    // The queue's jobs, only those not yet completed when activeOnly.
    std::vector<Job> jobs(const std::string& queue, bool activeOnly) const;

    // For CUPS_SERVER: "127.0.0.1:PORT".
    std::string address() const;
    const std::string& queue() const { return queue_; }
    const std::string& directory() const { return dir_; }

    // The bytes of the next job the queue delivered, once its connection has
    // closed; nullopt when none arrives within the timeout.
    std::optional<std::string> waitForJob(std::chrono::milliseconds timeout);
    // Every job the scheduler knows for the queue, finished or not.
    int jobCount() const;
    // Runs one of CUPS's admin commands against this server (cupsreject,
    // cupsdisable, lpadmin ...) with the given arguments after "-h ADDRESS".
    bool admin(const std::string& command, const std::vector<std::string>& args) const;

private:
    bool writeConfiguration(std::string& why);
    bool startDaemon(std::string& why);
    bool waitUntilListening(std::string& why);
    void listen();

    std::string dir_;
    std::string queue_ = "qvtest";
    int port_ = 0;
    // Bound to port_, never listening, while the scheduler is not: another
    // test's search for a free port cannot take it, and the scheduler can bind
    // beside it (both reuse the address).
    int portHold_ = -1;
    int devicePort_ = 0;
    int deviceSocket_ = -1;
    pid_t daemon_ = -1;
    std::thread listener_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::string> jobs_;
};

// A test with a running private scheduler that libcups talks to (CUPS_SERVER
// points at it for the test and is put back afterwards). Skips itself, or
// fails under QV_REQUIRE_ALL, when a CUPS package is missing.
class CupsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    CupsServer server;

private:
    std::optional<std::string> savedServer_;
};

}  // namespace qv::test
