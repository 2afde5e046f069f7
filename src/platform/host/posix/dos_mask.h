// DOS search masks, matched field by field on the 8.3 name as DOS does.
#pragma once

#include <array>
#include <string_view>

namespace qv {

// Name and extension as their 8 + 3 blank-padded fields.
using DosFields = std::array<char, 11>;

DosFields fieldsOfName(std::string_view dosName);
// "*" fills the rest of its field with "?"; a mask without "." has a blank extension.
DosFields fieldsOfMask(std::string_view mask);
bool maskMatches(const DosFields& mask, std::string_view dosName);
bool fieldsMatch(const DosFields& mask, const DosFields& name);

}  // namespace qv
