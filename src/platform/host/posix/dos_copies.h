// The copy protocol: a copy is written to a hidden scratch file beside its
// destination and takes the destination's place only once it is complete, so
// a failed copy leaves an existing destination as it was.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos_files.h"
#include "platform/host/posix/dos_paths.h"
#include "platform/host/posix/open_files.h"

namespace qv {

class DosCopies {
public:
    // service: the DOS file service the copies belong to; a copy's reads,
    // writes and close go through it as any other's do.
    DosCopies(DosFiles& service, DosPaths& paths, OpenFiles& files)
        : service_(service), paths_(paths), files_(files) {}

    // As DosFiles names them.
    DosStatus hostName(std::string_view path, std::string& name);
    DosStatus findTarget(const CopyTarget& target, FileHandle source, CopyTargetState& state);
    DosStatus create(const CopyTarget& target, FileHandle source, FileHandle& handle);
    DosStatus copyData(FileHandle from, FileHandle to, std::span<std::uint8_t> buffer,
                       CopyStep& step);
    DosStatus copyFileTime(FileHandle from, FileHandle to);
    DosStatus finish(FileHandle copy, bool keep);

private:
    DosStatus targetPath(const CopyTarget& target, std::string& path);
    DosStatus openScratch(PendingCopy& copy, mode_t mode, int& fd);

    DosFiles& service_;
    DosPaths& paths_;
    OpenFiles& files_;
    std::uint64_t nextScratch_ = 1;
};

}  // namespace qv
