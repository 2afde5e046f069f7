// The one table from commands to the screens and operations that own them.
#pragma once

#include <array>
#include <functional>

#include "screen/command.h"

namespace qv {

class CommandTable : public Commands {
public:
    using Handler = std::function<Refresh()>;

    void bind(Command command, Handler handler) {
        handlers_[static_cast<std::size_t>(command)] = std::move(handler);
    }
    bool bound(Command command) const {
        return static_cast<bool>(handlers_[static_cast<std::size_t>(command)]);
    }
    Refresh run(Command command) override {
        const Handler& h = handlers_[static_cast<std::size_t>(command)];
        return h ? h() : Refresh::none;
    }

private:
    std::array<Handler, kCommandCount> handlers_;
};

}  // namespace qv
