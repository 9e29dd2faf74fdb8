#include "InOutError.h"

#include <cerrno>

EInOutError InOutErrorFromErrno(int osError) {
    switch (osError) {
    case ENOENT:
        return {FileNotFound, "File not found"};
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
        return {InvalidFilename, "Invalid filename"};
    case EMFILE:
    case ENFILE:
        return {TooManyOpenFiles, "Too many open files"};
    case EACCES:
    case EPERM:
    case EISDIR:
        return {FileAccessDenied, "File access denied"};
    case ENOSPC:
    case EDQUOT:
        return {DiskFull, "Disk full"};
    default:
        // Keyed on the OS number itself: EIO is 5 but must not read "File access denied".
        return {osError, "I/O error " + std::to_string(osError)};
    }
}
