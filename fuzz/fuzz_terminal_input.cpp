// Random terminal bytes, cut into reads at random times, through the input
// decoder and the pointer state: nothing may crash, hang or leave the screen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/host/terminal/input_decoder.h"
#include "platform/host/terminal/pointer_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    qv::term::InputDecoder decoder((data[0] & 1) != 0, data[0] >> 3);
    qv::term::PointerState pointer;
    pointer.setHorizontalLimits(data[0], 624);
    std::int64_t now = 0;
    std::size_t pos = 1;
    while (pos < size) {
        // Each read: one byte of elapsed time, one of length, then the bytes.
        now += data[pos++] & 0x3F;
        const std::size_t length = pos < size ? data[pos++] % 32 : 0;
        const std::size_t take = length < size - pos ? length : size - pos;
        decoder.feed(std::string_view(reinterpret_cast<const char*>(data + pos), take), now);
        pos += take;
        if (decoder.msUntilDue(now) > 10000) {
            std::abort();
        }
        while (decoder.hasEvent()) {
            const qv::term::InputEvent e = decoder.popEvent();
            if (e.type == qv::term::InputEvent::Type::mouse) {
                pointer.apply(e.mouse);
            }
        }
        const qv::MouseReport r = pointer.position();
        if (r.x < 0 || r.x > 639 || r.y < 0 || r.y > 199 || r.buttons > 7) {
            std::abort();
        }
    }
    decoder.advance(now + 100000);
    if (decoder.msUntilDue(now + 100000) != -1) {
        std::abort();  // everything pending must resolve once time has passed
    }
    return 0;
}
