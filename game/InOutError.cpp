#include "InOutError.h"

#include <cerrno>

EInOutError InOutErrorFromErrno(int osError) {
    switch (osError) {
    case ENOENT:
        return {2, "File not found"};
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
        return {3, "Invalid filename"};
    case EMFILE:
    case ENFILE:
        return {4, "Too many open files"};
    case EACCES:
    case EPERM:
    case EISDIR:
        return {5, "File access denied"};
    case ENOSPC:
    case EDQUOT:
        return {101, "Disk full"};
    default:
        // Keyed on the OS number itself: EIO is 5 but must not read "File access denied".
        return {osError, "I/O error " + std::to_string(osError)};
    }
}
