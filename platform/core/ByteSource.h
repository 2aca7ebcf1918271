#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace core {

// The bytes of a file to decode, from memory or from an open file, fetched by offset, and a
// stream over them for data that is read as it is decoded. A reader of untrusted files asks
// for what the headers announce and gets what is there: fewer bytes where the file ends.

// The most bytes one fetch hands out: the buffer a file is read through.
constexpr std::size_t kSourcePiece = 64 * 1024;

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // The bytes from `offset` on: at least `size` of them (at most kSourcePiece) where the file
    // has them, fewer where it ends, maybe more. The view lasts until the next call.
    virtual std::span<const std::uint8_t> Fetch(std::uint64_t offset, std::size_t size) = 0;
    // The errno of a failed read; the bytes from there on count as missing.
    int readError = 0;
};

// Reads at the offsets asked for rather than in sequence, so that a file that grows or
// shrinks meanwhile only ever gives fewer bytes, never bytes from somewhere else. The
// descriptor stays its owner's.
class FileSource final : public ByteSource {
public:
    explicit FileSource(int fd);
    std::span<const std::uint8_t> Fetch(std::uint64_t offset, std::size_t size) override;

private:
    void Fill(std::uint64_t offset, std::size_t size);

    int fd_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::uint64_t start_ = 0;
    std::size_t held_ = 0;
    std::uint64_t end_ = UINT64_MAX;  // where the file was found to end
};

// The bytes from a point on, one after the other.
class ByteStream {
public:
    ByteStream(ByteSource& source, std::uint64_t offset) : source_(source), next_(offset) {}

    // Up to `n` bytes (at most kSourcePiece), fewer where the file ends; moves past them.
    std::span<const std::uint8_t> Take(std::size_t n);

private:
    ByteSource& source_;
    std::uint64_t next_;
    std::span<const std::uint8_t> view_;
};

}  // namespace core
