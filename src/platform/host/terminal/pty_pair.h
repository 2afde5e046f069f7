// A pseudo-terminal for tests and measurements: the backend runs on the slave
// end as on a real terminal, while the master end types bytes and collects
// everything the backend writes.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace qv::term {

class PtyPair {
public:
    // Answers nullptr when the system has no pseudo-terminals to give.
    static std::unique_ptr<PtyPair> open(int rows, int cols);
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    int slaveFd() const { return slave_; }
    // What the user types.
    void type(std::string_view bytes);
    // Everything written since the last call, once output has been quiet for quietMs.
    std::string takeOutput(int quietMs = 30);
    // Sets the size the slave's ioctl reports (no signal is sent).
    void resize(int rows, int cols);

private:
    PtyPair() = default;
    struct Reader;
    int master_ = -1;
    int slave_ = -1;
    std::unique_ptr<Reader> reader_;
};

}  // namespace qv::term
