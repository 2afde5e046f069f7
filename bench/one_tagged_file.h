// The list page for a bench's print run: one tagged file, once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "screen/tagged_slots.h"

namespace bench {

// Stands in for the list page so that a print run can walk its tagged files without a screen: the
// first request yields the name with a count of 1, the next ends the walk, and cursor queries get
// fixed answers.
class OneTaggedFile : public qv::TaggedSlots {
public:
    explicit OneTaggedFile(std::string name) : name_(std::move(name)) {}
    // Does not reset taken_, so a second walk finds nothing; make a new object per run.
    void startWalk() override {}
    std::optional<qv::TaggedFile> nextTagged() override {
        if (taken_)
            return std::nullopt;
        taken_ = true;
        return qv::TaggedFile{name_, 1};
    }
    void untagFound() override {}
    std::vector<std::string> taggedNames() override { return {name_}; }
    std::string nameUnderCursor() override { return name_; }
    int cursorRow() override { return 5; }
    int cursorCol() override { return 1; }
    void setCopiesUnderCursor(std::uint8_t) override {}
    void markDeletedUnderCursor() override {}
    void repaintSlots() override {}
    void redrawList() override {}

private:
    std::string name_;
    bool taken_ = false;
};

}  // namespace bench
