/*
 * Runs DOS wildcard masks against short names: fieldsOfMask splits the mask and maskMatches
 * compares the result with the name. Base and extension are matched separately, so "*" accepts
 * MAKEFILE but not README.TXT. Letter case in the mask makes no difference.
 */
#include <gtest/gtest.h>

#include "platform/host/posix/dos_mask.h"

namespace qv {
namespace {

TEST(PosixMask, MatchesFieldByFieldOnTheShortName) {
    struct Case {
        const char* mask;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"*.*", "README.TXT", true},
        {"*.*", "MAKEFILE", true},
        {"*.*", ".", true},
        {"*.*", "..", true},
        {"*", "MAKEFILE", true},
        {"*", "README.TXT", false},
        {"*.", "MAKEFILE", true},
        {"*.", "A.B", false},
        {"*.TXT", "A.TXT", true},
        {"*.txt", "A.TXT", true},
        {"*.TXT", "A.TX", false},
        {"*.TXT", ".", false},
        {"*.T*", "A.TXT", true},
        {"*.T*", "A.T", true},
        {"*.T*", "A.DOC", false},
        {"A*.*", "ABC.D", true},
        {"A*.*", "BA.D", false},
        {"A*B.*", "AXXX.Q", true},
        {"?.C", "X.C", true},
        {"?.C", "XY.C", false},
        {"??.C", "X.C", true},
        {"A?C.*", "ABC.1", true},
        {"A?C.*", "AC.1", false},
        {"README.TXT", "README.TXT", true},
        {"readme.txt", "README.TXT", true},
        {"README", "README.TXT", false},
        {"LONGNAMEXX.TXT", "LONGNAME.TXT", true},  // DOS drops what does not fit the field
        {"*.TXTX", "A.TXT", true},
        {"????????.???", "ABCDEFGH.IJK", true},
        {".", ".", true},
        {"..", "..", true},
        {"..", ".", false},
        {"", "A", false},
        {"*.*", "LONGFI~1.TXT", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(maskMatches(fieldsOfMask(c.mask), c.name), c.match)
            << "mask " << c.mask << " name " << c.name;
    }
}

}  // namespace
}  // namespace qv
