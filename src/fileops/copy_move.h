// Copying and moving the tagged files of the list page into a typed
// destination: the walk over the tagged slots, the overwrite question, the
// free-space check and every failure prompt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fileops/destination.h"
#include "platform/dos_files.h"
#include "screen/command.h"

namespace qv {

class SettingsRecord;
class TextScreen;
class Input;
class Mouse;
class TaggedSlots;

enum class MoveMode { copy, move };

// Each step is one copy in the kernel of at most this much, or reads and
// writes through the buffer where the file system has no such copy: large
// steps keep a copy near the speed of the disk.
inline constexpr std::size_t kCopyBufferSize = std::size_t{8} << 20;

class CopyMove {
public:
    CopyMove(DosFiles& files, SettingsRecord& settings, TextScreen& screen, Input& input,
             Mouse& mouse, TaggedSlots& tagged);

    // The whole operation. diskFull: the last file written ran out of room;
    // reread: a file was moved.
    Refresh copyOrMoveTagged(MoveMode mode);

private:
    // How one file ends: copied, skipped (on with the next slot), or the end
    // of the operation.
    enum class FileEnd { copied, next, stop };
    enum class Overwrite { yes, skip, stop };
    class Held;

    std::optional<std::string> askDestination();
    void walkTaggedFiles();
    FileEnd copyFile(const std::string& name);
    FileEnd copyBytes(Held& source, Held& copy, std::uint64_t size);
    FileEnd finishFile(const std::string& name, Held& source, Held& copy);
    Overwrite askOverwrite();
    bool roomFor(std::uint64_t sourceSize, std::uint64_t existingSize);
    std::uint64_t sizeOf(FileHandle h);

    void showProgress(const std::string& hostName);
    void showDone(std::uint64_t done, std::uint64_t size);
    void showInStrip(std::string_view text);
    void cannotCopyToItself();
    FileEnd sourceError(std::uint16_t error);
    void writeError(std::uint16_t error);
    FileEnd noRoom();

    DosFiles& files_;
    SettingsRecord& settings_;
    TextScreen& screen_;
    Input& input_;
    Mouse& mouse_;
    TaggedSlots& tagged_;
    // Not filled in advance: it takes memory only once the buffer is used.
    std::unique_ptr<std::uint8_t[]> copyBuffer_;

    // The operation under way.
    MoveMode moveMode_ = MoveMode::copy;
    Destination destination_;
    bool diskFull_ = false;
    bool moved_ = false;
};

}  // namespace qv
