/*
 * Maps a file name to the DOS device it stands for, or to none, by cutting it down to an
 * upper-case stem and looking that up in a small table.
 */
#include "platform/host/posix/dos_devices.h"

#include <array>
#include <string>

#include "platform/host/posix/dos_names.h"

namespace qv {

DosDevice deviceOf(std::string_view name) {
    if (!name.empty() && name.back() == ':') {
        name.remove_suffix(1);
    }
    // The colon has to go first, or "NUL:" would keep a four-character stem that matches nothing.
    // "prn.txt" gives "prn", then "PRN", then lpt1; a name with a directory in front matches no
    // entry, so callers pass the bare name.
    const std::string_view stem = name.substr(0, name.find('.'));
    if (stem.size() < 3 || stem.size() > 4) {
        return DosDevice::none;  // no device name is shorter or longer
    }
    const std::string base = upperAscii(stem);
    struct Entry {
        std::string_view name;
        DosDevice device;
    };
    static constexpr std::array<Entry, 6> kDevices{{{"PRN", DosDevice::lpt1},
                                                    {"LPT1", DosDevice::lpt1},
                                                    {"LPT2", DosDevice::lpt2},
                                                    {"COM1", DosDevice::com1},
                                                    {"AUX", DosDevice::com1},
                                                    {"NUL", DosDevice::nul}}};
    for (const Entry& entry : kDevices) {
        if (base == entry.name) {
            return entry.device;
        }
    }
    return DosDevice::none;
}

}  // namespace qv
