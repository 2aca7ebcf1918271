#include "core/ByteSource.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace core {

FileSource::FileSource(int fd) : fd_(fd), buffer_(std::make_unique<std::uint8_t[]>(kSourcePiece)) {}

std::span<const std::uint8_t> FileSource::Fetch(std::uint64_t offset, std::size_t size) {
    size = std::min(size, kSourcePiece);
    // Past the end once seen, nothing is asked of the file again: a tall picture whose data
    // stops early would otherwise cost a read for each of its rows.
    if (offset >= end_) return {};
    if (offset < start_ || offset + size > start_ + held_) Fill(offset, size);
    if (offset < start_ || offset >= start_ + held_) return {};
    return {buffer_.get() + (offset - start_), static_cast<std::size_t>(start_ + held_ - offset)};
}

void FileSource::Fill(std::uint64_t offset, std::size_t size) {
    start_ = offset;
    held_ = 0;
    while (held_ < size && readError == 0) {
        ssize_t n = ::pread(fd_, buffer_.get() + held_, kSourcePiece - held_,
                            static_cast<off_t>(offset + held_));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) readError = errno;
        if (n == 0) end_ = offset + held_;
        if (n <= 0) break;
        held_ += static_cast<std::size_t>(n);
    }
}

std::span<const std::uint8_t> ByteStream::Take(std::size_t n) {
    if (view_.size() < n) view_ = source_.Fetch(next_, std::max(n, kSourcePiece));
    std::span<const std::uint8_t> taken = view_.first(std::min(n, view_.size()));
    view_ = view_.subspan(taken.size());
    next_ += taken.size();
    return taken;
}

}  // namespace core
