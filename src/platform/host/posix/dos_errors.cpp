/*
 * Translates host errno values two ways: into the DOS error number a call returns, and into a
 * sentence for the user. Both are plain switches on the number passed in and neither reads errno,
 * so a caller has to hand over the value before another library call changes it.
 */
#include "platform/host/posix/dos_errors.h"

#include <string.h>

#include <cerrno>

#include "platform/dos_status.h"

namespace qv {

std::uint16_t dosErrorOf(int hostErrno, IoKind kind) {
    switch (hostErrno) {
        case 0:
            return dos::ok;
        case ENOENT:
            return dos::fileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return dos::pathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ENOTEMPTY:
        case EBUSY:
        case ETXTBSY:
            return dos::accessDenied;
        case EMFILE:
        case ENFILE:
            return dos::tooManyOpenFiles;
        case EBADF:
            return dos::invalidHandle;
        case ENOMEM:
            return dos::insufficientMemory;
        case EXDEV:
            return dos::notSameDevice;
        case EEXIST:
            return dos::fileExists;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
        case EAGAIN:
        case ETIMEDOUT:
            return dos::notReady;
        // kernelCopy compares the result with diskFull to decide that the destination is full, so
        // an exceeded quota or file size limit ends a copy the same way as a full disk.
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return dos::diskFull;
        // With kind other, EIO still gives writeFault, while an unlisted value gives
        // generalFailure.
        case EIO:
            return kind == IoKind::read ? dos::readFault : dos::writeFault;
        default:
            return kind == IoKind::read    ? dos::readFault
                   : kind == IoKind::write ? dos::writeFault
                                           : dos::generalFailure;
    }
}

std::string hostErrorWords(int hostErrno) {
    switch (hostErrno) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return "The disk is full.";
        case EACCES:
        case EPERM:
            return "Permission denied.";
        default: {
            // The C library's English text, whatever the locale.
            const char* text = ::strerrordesc_np(hostErrno);
            // The description is null for a number the C library does not know, and the caller
            // then gets an empty string.
            return text != nullptr ? std::string(text) + "." : std::string();
        }
    }
}

}  // namespace qv
