#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "core/Bitmap.h"

namespace core {

// Why a BMP file was refused. `Kind` decides what the user is told; `Reason` says in a few
// words which check failed, for tests and for whoever debugs a file.
struct BmpError {
    enum class Kind {
        CannotOpen,      // missing, unreadable, or not a regular file
        StreamRead,      // shorter than the file header, or the colour table cut short
        InvalidGraphic,  // not a BMP, or a kind of BMP that cannot be shown
        OutOfMemory,     // larger than a picture may be
    };
    Kind kind;
    int systemCode = 0;  // errno for CannotOpen and OutOfMemory
    std::string reason;
};

// A decoded picture or the reason it was refused. An empty file decodes to an empty bitmap.
using BmpResult = std::variant<Bitmap, BmpError>;

// The most pixels a picture may have; larger ones are refused before anything is allocated.
constexpr std::uint64_t kMaxBmpPixels = std::uint64_t{1} << 28;

class ByteSource;

// Decodes the file that `source` holds. `maxPixels` lowers the size limit for callers that
// must stay in a smaller memory budget. `storage`, a picture that is no longer wanted, lends
// the new one its pixel storage where that has the size it needs (see Bitmap); it is consumed
// whether or not the decode succeeds.
BmpResult DecodeBmp(ByteSource& source, std::uint64_t maxPixels = kMaxBmpPixels,
                    Bitmap storage = Bitmap());

// Opens `path` for reading only and decodes it, reading no more of the file than its headers,
// its colour table and the pixel data they announce, through a buffer of 64 KiB: the memory
// it takes is the new picture's. A path that is not a regular file (a directory, a
// FIFO, a device) is refused without blocking on it.
BmpResult ReadBmpFile(const std::string& path, std::uint64_t maxPixels = kMaxBmpPixels,
                      Bitmap storage = Bitmap());

}  // namespace core
