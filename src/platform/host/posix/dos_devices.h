// The device names DOS opens like files, in any directory and with any extension.
#pragma once

#include <string_view>

namespace qv {

enum class DosDevice { none, lpt1, lpt2, com1, nul };

// PRN is LPT1 and AUX is COM1; letter case, a trailing ":" and an extension
// do not matter.
DosDevice deviceOf(std::string_view name);

}  // namespace qv
