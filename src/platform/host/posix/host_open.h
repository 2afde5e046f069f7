// Opening host files the way every DOS call does: never as the controlling
// terminal, never inherited by a child, and not cut short by a signal.
#pragma once

#include <sys/types.h>

#include <string>

namespace qv {

// The descriptor, or -1 with errno set.
int openHost(const std::string& path, int flags, mode_t mode = 0);

}  // namespace qv
