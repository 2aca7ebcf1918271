#pragma once

#include <string>
#include <string_view>

#include "system/Strings.h"

// Every failure the component layer reports is one of these. The message is what the user
// reads in the error box.
class Exception {
public:
    explicit Exception(String message) : Message(std::move(message)) {}
    virtual ~Exception() = default;
    // Moved when thrown, so that raising one needs no memory beyond the exception itself.
    Exception(Exception&&) = default;
    Exception(const Exception&) = default;
    Exception& operator=(Exception&&) = default;
    Exception& operator=(const Exception&) = default;

    String Message;
};

// Silent: the message loop drops it without a word.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
    using Exception::Exception;
};

class EStreamError : public Exception {
    using Exception::Exception;
};
class EFileStreamError : public EStreamError {
    using EStreamError::EStreamError;
};
class EFOpenError : public EFileStreamError {
public:
    explicit EFOpenError(const String& fileName)
        : EFileStreamError("Cannot open file " + fileName) {}
};
class EFilerError : public EStreamError {
    using EStreamError::EStreamError;
};
class EReadError : public EFilerError {
public:
    EReadError() : EFilerError("Stream read error") {}
    using EFilerError::EFilerError;
};
class EResNotFound : public Exception {
public:
    explicit EResNotFound(const String& name) : Exception("Resource " + name + " not found") {}
};
class EInvalidGraphic : public Exception {
public:
    EInvalidGraphic() : Exception("Bitmap image is not valid") {}
    using Exception::Exception;
};
class EInvalidOperation : public Exception {
    using Exception::Exception;
};
class EOutOfMemory : public Exception {
    using Exception::Exception;
};
class EOutOfResources : public EOutOfMemory {
public:
    EOutOfResources() : EOutOfMemory("Not enough timers available") {}
    using EOutOfMemory::EOutOfMemory;
};

// A failure of the operating system, with its error number and text.
class EOSError : public Exception {
public:
    EOSError(int code, const String& text)
        : Exception("System Error.  Code: " + std::to_string(code) + ".\r\n" + text),
          ErrorCode(code) {}

    int ErrorCode;
};

// The text of the error box for `message`: a full stop is added unless the message is empty or
// already ends in a full stop, a space, a line break or punctuation from '!' to '-'.
String ErrorBoxText(const String& message);
// Whether the error box ends `message` with a "." of its own.
bool TakesFullStop(std::string_view message);
