/*
 * Runs a throwaway cupsd for a test and catches what it prints. start() makes a temporary
 * directory, gets two loopback ports, starts the thread that plays the printer, writes the
 * configuration, spawns the scheduler and adds the queue. A job travels from cupsd through its
 * socket backend to deviceSocket_, where listen() collects the bytes and hands them to
 * waitForJob() through jobs_, guarded by mutex_. stop() and restart() replace only the scheduler;
 * the directory and the printer thread last until the destructor.
 */
#include "support/cups_server.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/require.h"

extern char** environ;

namespace qv::test {

namespace {

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kLpadmin = "/usr/sbin/lpadmin";
constexpr const char* kSocketBackend = "/usr/lib/cups/backend/socket";

// What the scheduler and its queue run on, and the Debian package of each.
struct Needed {
    const char* path;
    const char* what;
    const char* fix;
};
// installed() and CupsTest::SetUp() both walk this table, so a tool added here is checked by both.
// lpadmin stands for lpstat and cupsreject too, which are not looked for themselves.
constexpr Needed kNeeded[] = {
    {kCupsd, "cupsd", "apt-get install cups-daemon"},
    {kLpadmin, "lpadmin, lpstat and cupsreject", "apt-get install cups-client"},
    {kSocketBackend, "CUPS's socket backend", "apt-get install cups"},
};

// A loopback socket bound to the port, or to a free one for 0; answers the port.
int bindLoopback(int& fd, int port = 0) {
    // Close-on-exec, so that cupsd and the admin commands do not inherit the socket and keep its
    // port taken.
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return 0;
    }
    // Lets cupsd bind the port while portHold_ is still bound to it.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t length = sizeof addr;
    // With port 0 the kernel picks the port at bind, and getsockname tells which.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
        ::close(fd);
        fd = -1;
        return 0;
    }
    return ntohs(addr.sin_port);
}

// Starts args[0], a full path since posix_spawn does not search PATH, with no input and with both
// output streams appended to the file. Answers the pid, which the caller must reap, or -1. The
// argv pointers borrow the strings of args.
pid_t spawn(const std::vector<std::string>& args, const std::string& output) {
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    // Must follow the open of 1: stderr then shares that open file.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Blocks until the command ends, with no time limit; only a normal exit with status 0 is a
// success. The pid is tested first because waitpid(-1, ...) waits for any child and could reap the
// scheduler.
bool runToEnd(const std::vector<std::string>& args, const std::string& output) {
    const pid_t pid = spawn(args, output);
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

std::string primaryGroupName() {
    const group* g = ::getgrgid(::getgid());
    return g != nullptr ? g->gr_name : "root";
}

}  // namespace

bool CupsServer::installed() {
    for (const Needed& needed : kNeeded) {
        if (::access(needed.path, X_OK) != 0) {
            return false;
        }
    }
    return true;
}

// The scheduler goes first, so that it no longer writes into dir_ or starts deliveries. The thread
// is joined before deviceSocket_ is closed, as it polls that descriptor. This also clears up after
// a start() that failed halfway: members whose step was not reached still hold their unset values.
CupsServer::~CupsServer() {
    stop();
    stopping_ = true;
    if (listener_.joinable()) {
        listener_.join();
    }
    if (deviceSocket_ >= 0) {
        ::close(deviceSocket_);
    }
    if (portHold_ >= 0) {
        ::close(portHold_);
    }
    if (!dir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

std::string CupsServer::address() const {
    return "127.0.0.1:" + std::to_string(port_);
}

bool CupsServer::writeConfiguration(std::string& why) {
    // Parents stand before their children, as mkdir makes one level only.
    for (const char* sub :
         {"/root", "/root/ppd", "/root/ssl", "/state", "/cache", "/spool", "/spool/tmp", "/log"}) {
        if (::mkdir((dir_ + sub).c_str(), 0755) != 0) {
            why = "cannot make " + dir_ + sub;
            return false;
        }
    }
    std::ofstream conf(dir_ + "/root/cupsd.conf");
    // The open policy lets the admin commands work without a password; abort-job drops a job that
    // cannot be delivered instead of stopping the queue.
    conf << "Listen 127.0.0.1:" << port_ << "\n"
         << "Browsing No\nBrowseLocalProtocols none\nDefaultAuthType None\n"
         << "WebInterface No\nLogLevel info\nJobRetryLimit 0\nErrorPolicy abort-job\n"
         << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
         << "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n"
         << "  </Limit>\n</Policy>\n";
    std::ofstream files(dir_ + "/root/cups-files.conf");
    files << "ServerRoot " << dir_ << "/root\n"
          << "StateDir " << dir_ << "/state\n"
          << "CacheDir " << dir_ << "/cache\n"
          << "RequestRoot " << dir_ << "/spool\n"
          << "TempDir " << dir_ << "/spool/tmp\n"
          << "ErrorLog " << dir_ << "/log/error_log\n"
          << "AccessLog " << dir_ << "/log/access_log\n"
          << "PageLog " << dir_ << "/log/page_log\n"
          << "FileDevice Yes\n";
    // cupsd refuses to run its backends as root: as root it takes lp's
    // identity for them; as anyone else it runs everything as that user.
    if (::geteuid() == 0) {
        files << "User lp\nGroup lp\nSystemGroup root\n";
    } else {
        files << "SystemGroup " << primaryGroupName() << "\n";
    }
    // Closed before the test below, since a buffered write may fail only when it is flushed.
    conf.close();
    files.close();
    if (!conf || !files) {
        why = "cannot write the scheduler's configuration";
        return false;
    }
    return true;
}

// Until cupsd listens, connections are refused, although portHold_ is bound to the port. 200 tries
// with 50 ms between them make the 10 s.
bool CupsServer::waitUntilListening(std::string& why) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        int status = 0;
        // This call reaps a child that has exited, so daemon_ is cleared: stop() must not signal a
        // pid the system may have given away. After a timeout daemon_ stays set, for stop() to end
        // the process.
        if (::waitpid(daemon_, &status, WNOHANG) == daemon_) {
            daemon_ = -1;
            why = "cupsd exited at start; see " + dir_ + "/log";
            return false;
        }
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port_));
        const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        ::close(fd);
        if (up) {
            return true;
        }
        ::usleep(50 * 1000);
    }
    why = "cupsd did not start listening within 10 s";
    return false;
}

// To be called once per object: a second call would assign to a joinable listener_, which
// terminates the program.
bool CupsServer::start(std::string& why) {
    if (!installed()) {
        why = "cupsd, CUPS's client commands or its socket backend are not installed";
        return false;
    }
    char pattern[] = "/tmp/qv-cups-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        why = "cannot make a temporary directory";
        return false;
    }
    dir_ = pattern;
    ::chmod(dir_.c_str(), 0755);  // the backends run as lp
    port_ = bindLoopback(portHold_);
    devicePort_ = bindLoopback(deviceSocket_);
    if (port_ == 0 || devicePort_ == 0 || ::listen(deviceSocket_, 8) != 0) {
        why = "cannot get loopback ports";
        return false;
    }
    listener_ = std::thread([this] { listen(); });
    if (!writeConfiguration(why)) {
        return false;
    }
    if (!startDaemon(why)) {
        return false;
    }
    // Without -m, CUPS 2.4 makes a raw queue; socket:// because a raw job to
    // a file: device writes nothing.
    if (!admin(kLpadmin,
               {"-p", queue_, "-E", "-v", "socket://127.0.0.1:" + std::to_string(devicePort_)})) {
        why = "lpadmin could not add the queue; see " + dir_ + "/log";
        return false;
    }
    return true;
}

// Shared by start() and restart(), so it relies only on port_ and the files already written. -f
// keeps cupsd in the foreground; daemon_ is then the scheduler itself, as waitpid and the signals
// need.
bool CupsServer::startDaemon(std::string& why) {
    daemon_ =
        spawn({kCupsd, "-f", "-c", dir_ + "/root/cupsd.conf", "-s", dir_ + "/root/cups-files.conf"},
              dir_ + "/log/cupsd.out");
    if (daemon_ <= 0) {
        why = "cannot start cupsd";
        return false;
    }
    if (!waitUntilListening(why)) {
        return false;
    }
    ::close(portHold_);
    // Let go only now that cupsd listens, so the port was not free in between; -1 tells stop() to
    // take it again.
    portHold_ = -1;
    return true;
}

bool CupsServer::restart(std::string& why) {
    stop();
    return startDaemon(why);
}

// The place of -E matters: after -p it enables the queue, while before it lpadmin would take it as
// a request for encryption.
bool CupsServer::addQueue(const std::string& name, const std::string& ppd) {
    std::vector<std::string> args{"-p", name, "-E", "-v",
                                  "socket://127.0.0.1:" + std::to_string(devicePort_)};
    if (!ppd.empty()) {
        args.insert(args.end(), {"-P", ppd});
    }
    return admin(kLpadmin, args);
}

// An empty list can mean no jobs, no connection within 5000 ms or a failed request, for which
// cupsGetJobs2 answers -1 and the loop does not run. The 0 passed to it asks for the jobs of all
// users.
std::vector<CupsServer::Job> CupsServer::jobs(const std::string& queue, bool activeOnly) const {
    std::vector<Job> result;
    http_t* http =
        httpConnect2("127.0.0.1", port_, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    if (http == nullptr) {
        return result;
    }
    cups_job_t* list = nullptr;
    const int count = cupsGetJobs2(http, &list, queue.c_str(), 0,
                                   activeOnly ? CUPS_WHICHJOBS_ACTIVE : CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i) {
        // Copied before cupsFreeJobs releases the originals; a null string becomes empty.
        result.push_back({list[i].id, list[i].title ? list[i].title : "",
                          list[i].user ? list[i].user : "", list[i].format ? list[i].format : "",
                          list[i].state});
    }
    cupsFreeJobs(count, list);
    httpClose(http);
    return result;
}

bool CupsServer::admin(const std::string& command, const std::vector<std::string>& args) const {
    std::vector<std::string> argv{command, "-h", address()};
    argv.insert(argv.end(), args.begin(), args.end());
    return runToEnd(argv, dir_ + "/log/admin.out");
}

void CupsServer::pause() {
    // Without this test, kill() with -1 would signal every process this user may signal.
    if (daemon_ > 0) {
        ::kill(daemon_, SIGSTOP);
    }
}

void CupsServer::resume() {
    if (daemon_ > 0) {
        ::kill(daemon_, SIGCONT);
    }
}

// Does nothing without a scheduler, so it may be called again. SIGTERM gets about 5 s (100 looks,
// 50 ms apart) before SIGKILL. The child is waited for before the port is taken back.
void CupsServer::stop() {
    if (daemon_ <= 0) {
        return;
    }
    resume();  // a stopped scheduler would not see the SIGTERM
    ::kill(daemon_, SIGTERM);
    bool gone = false;
    for (int attempt = 0; attempt < 100 && !gone; ++attempt) {
        gone = ::waitpid(daemon_, nullptr, WNOHANG) == daemon_;
        if (!gone) {
            ::usleep(50 * 1000);
        }
    }
    if (!gone) {
        ::kill(daemon_, SIGKILL);
        ::waitpid(daemon_, nullptr, 0);
    }
    daemon_ = -1;
    // Connections are refused, as by a server that is gone, and the port stays
    // this server's for a restart.
    if (portHold_ < 0) {
        bindLoopback(portHold_, port_);
    }
}

// Runs on listener_ and serves one connection at a time; others wait in the backlog. Both polls
// give up after 100 ms, so that stopping_ is seen even while a client sends nothing.
void CupsServer::listen() {
    while (!stopping_) {
        pollfd p{deviceSocket_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) {
            continue;
        }
        const int client = ::accept4(deviceSocket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        std::string bytes;
        char buffer[4096];
        while (!stopping_) {
            pollfd c{client, POLLIN, 0};
            if (::poll(&c, 1, 100) <= 0) {
                continue;
            }
            // 0 is the sender's close, the end of the job; a read error ends it too, with the
            // bytes so far.
            const ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(client);
        // Locked only for the hand-over, so a slow client does not hold up waitForJob(). A
        // connection that sent nothing is queued as an empty string.
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(bytes));
        arrived_.notify_all();
    }
}

// The condition is tested before waiting, so a job that came before the call is returned at once.
// Jobs leave in the order their connections ended.
std::optional<std::string> CupsServer::waitForJob(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!arrived_.wait_for(lock, timeout, [this] { return !jobs_.empty(); })) {
        return std::nullopt;
    }
    std::string bytes = std::move(jobs_.front());
    jobs_.pop_front();
    return bytes;
}

// lpstat prints a line for each job, so two jobs give 2; -1 means the pipe could not be opened.
int CupsServer::jobCount() const {
    const std::string command =
        "/usr/bin/lpstat -h " + address() + " -W all -o " + queue_ + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return -1;
    }
    int lines = 0;
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        lines += c == '\n' ? 1 : 0;
    }
    ::pclose(pipe);
    return lines;
}

void CupsTest::SetUp() {
    for (const Needed& needed : kNeeded) {
        if (!requireOrSkip(::access(needed.path, X_OK) == 0, needed.what, needed.fix)) {
            return;
        }
    }
    std::string why;
    ASSERT_TRUE(server.start(why)) << why;
    // Copied into a string, as the setenv below may invalidate what getenv points to.
    if (const char* old = ::getenv("CUPS_SERVER")) {
        savedServer_ = old;
    }
    ::setenv("CUPS_SERVER", server.address().c_str(), 1);
}

void CupsTest::TearDown() {
    if (savedServer_) {
        ::setenv("CUPS_SERVER", savedServer_->c_str(), 1);
    } else {
        ::unsetenv("CUPS_SERVER");
    }
}

}  // namespace qv::test
