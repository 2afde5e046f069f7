// A host directory's names as last read.
#pragma once

#include <string>
#include <vector>

#include "platform/host/posix/dos_mask.h"
#include "platform/host/posix/dos_names.h"
#include "platform/host/posix/write_access_memo.h"
#include "platform/text_converter.h"

namespace qv {

// Opens a directory for reading and for lookups relative to it; -1 with errno set.
int openHostDirectory(const std::string& path);

// One name of a directory listing.
struct ListedEntry {
    std::string host;
    std::string dos;
    DosFields fields{};      // the DOS name as masks are matched against it
    unsigned char type = 0;  // d_type from readdir; DT_UNKNOWN where the file system gives none
};

// One read of a directory: host names in byte order ("." and ".." left out),
// and what searches over it have learnt of its files since.
struct Listing {
    std::vector<ListedEntry> entries;
    WriteAccessMemo access;
};

// Reads the open directory afresh, brings the name table in line with it and
// gives every name its DOS name; what the earlier read had learnt of names
// still there carries over. False with errno set when it cannot be read.
bool readListing(int dirFd, NameTable& names, TextConverter& converter, const Listing& earlier,
                 Listing& out);

}  // namespace qv
