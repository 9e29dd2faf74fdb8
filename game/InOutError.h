#pragma once

#include <stdexcept>
#include <string>

// A failure to open, read or close the word list, with its code and message.
// Copyable, as everything thrown must be.
class EInOutError : public std::runtime_error { // clazy:exclude=copyable-polymorphic
public:
    EInOutError(int errorCode, const std::string& message)
        : std::runtime_error(message), ErrorCode(errorCode) {}

    int ErrorCode;
};

// The codes the word list's errors carry, each with its one message.
enum InOutCode : int {
    FileNotFound = 2,
    InvalidFilename = 3,
    TooManyOpenFiles = 4,
    FileAccessDenied = 5,
    DiskFull = 101,
};

// The error for an operating system errno value, mapped by meaning.
EInOutError InOutErrorFromErrno(int osError);
