// A temporary directory tree for the POSIX file view's tests.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace qv::test {

// Owns a uniquely named directory under /tmp for its lifetime. It cannot be copied, since the
// first copy destroyed would delete the tree under the other.
class TempTree {
public:
    TempTree() {
        // A writable array is needed because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/qv-posix-XXXXXX";
        root_ = ::mkdtemp(pattern) != nullptr ? pattern : "";
    }
    ~TempTree() {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(root_, ignored);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& path() const { return root_; }
    std::string operator/(const std::string& relative) const { return root_ + "/" + relative; }

    void file(const std::string& relative, const std::string& content = {}) const {
        // An ofstream creates no directories, so the parents must exist first.
        std::filesystem::create_directories(std::filesystem::path(*this / relative).parent_path());
        std::ofstream(*this / relative, std::ios::binary) << content;
    }
    void dir(const std::string& relative) const {
        std::filesystem::create_directories(*this / relative);
    }
    // A file that cannot be opened reads as an empty string.
    std::string read(const std::string& relative) const {
        std::ifstream in(*this / relative, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool exists(const std::string& relative) const {
        struct stat st {};
        // lstat does not follow links, so a dangling symbolic link counts as existing.
        return ::lstat((*this / relative).c_str(), &st) == 0;
    }

private:
    std::string root_;
};

}  // namespace qv::test
