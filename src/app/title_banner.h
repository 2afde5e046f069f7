// The block-letter product name of the title screen: two lines of letters,
// seven rows each, as marked-up text (byte 219 = full block, CR = next row).
#pragma once

#include <string>

namespace qv {

std::string titleBannerText();

}  // namespace qv
