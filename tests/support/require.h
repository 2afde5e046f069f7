// Tests that need something a machine may lack (a package, a kind of file
// system, an ordinary user) skip without it, except under QV_REQUIRE_ALL=1,
// which CI sets: there a missing piece fails the run rather than hiding a test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace qv::test {

inline bool requireAll() {
    const char* value = std::getenv("QV_REQUIRE_ALL");
    return value != nullptr && std::string_view(value) == "1";
}

// True when available; otherwise skips the test (or fails it under
// QV_REQUIRE_ALL) and answers false, so the caller returns. fix says what to
// do, for a package "apt-get install NAME".
[[nodiscard]] inline bool requireOrSkip(bool available, const char* what, const char* fix) {
    if (available) {
        return true;
    }
    // The lambdas because GTEST_SKIP and FAIL return from a void function.
    if (requireAll()) {
        [&] { FAIL() << "needs " << what << "; " << fix << " (QV_REQUIRE_ALL forbids a skip)"; }();
    } else {
        [&] { GTEST_SKIP() << "needs " << what << "; " << fix; }();
    }
    return false;
}

}  // namespace qv::test
