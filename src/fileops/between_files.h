// Long operations over the tagged files read the keyboard between two files
// (a copy also between the steps of one file).
#pragma once

#include "screen/input.h"
#include "screen/keys.h"

namespace qv {

// A waiting key is taken: Esc asks to stop, any other key is dropped.
inline bool escBetweenFiles(Input& input) {
    return input.keyWaiting() && key::charOf(input.readKey()) == key::kEsc;
}

}  // namespace qv
