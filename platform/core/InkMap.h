#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Bitmap.h"

namespace core {

// Where a picture may hold pixels other than one plain colour, in chunks of eight pixels of a
// row: a chunk is inked once a pixel of it was seen to differ from the plain colour, and stays
// so until the picture is looked at again as a whole. A repaint need not read a chunk that is
// not inked: it holds the plain colour all through. A map that knows nothing takes every chunk
// for inked.
class InkMap {
public:
    static constexpr std::int32_t kChunk = 8;

    InkMap() = default;

    // A picture of width × height pixels, all of them `plain`.
    void Clear(std::int32_t width, std::int32_t height, Pixel plain);
    // Looks at every pixel of `picture` against `plain`.
    void Rebuild(const Bitmap& picture, Pixel plain);
    // After a draw that changed no more than `changed` of `picture`: its chunks that were not
    // inked are looked at again. A map of a picture of another size forgets what it knew.
    void Update(const Bitmap& picture, TRect changed);
    void Forget();

    bool Known() const { return known_; }
    Pixel Plain() const { return plain_; }

    // The columns of row `y` in [left, right) from the first chunk with ink to the end of the
    // last, cut to [left, right); an empty span where there is none. Only for a map that is known.
    struct Span {
        std::int32_t Left, Right;
    };
    Span InkedColumns(std::int32_t y, std::int32_t left, std::int32_t right) const {
        // Most rows are asked for whole: their first and last chunk with ink answer at once.
        const ChunkRange inked = inked_[static_cast<std::size_t>(y)];
        if (inked.First == inked.End) return {right, right};
        if (Within(inked, left, right))
            return {std::max(left, inked.First * kChunk), std::min(right, inked.End * kChunk)};
        return InkedColumnsInRow(y, left, right);
    }

    // The first row after `y`, up to `end`, that InkedColumns(·, left, right) is not known to
    // answer for as it answers for row y; `end` where there is none. A row is known to answer as
    // the row above it where their first and last chunks with ink are the same and lie inside
    // the columns asked for, or where the rows' bits are the same. For y < end <= height.
    std::int32_t NextUnlikeRow(std::int32_t y, std::int32_t end, std::int32_t left,
                               std::int32_t right) const;

    // One bit a chunk, the chunk at `x / kChunk` in bit `x / kChunk % 64` of word
    // `x / kChunk / 64` of the row.
    const std::uint64_t* Row(std::int32_t y) const {
        return words_.data() + static_cast<std::size_t>(y) * wordsPerRow_;
    }
    std::ptrdiff_t Stride() const { return static_cast<std::ptrdiff_t>(wordsPerRow_); }
    // Word `w` of such a row, all but the bits of the chunks in [first, end) cleared; end > first.
    static std::uint64_t WordOf(const std::uint64_t* row, std::size_t w, std::size_t first,
                                std::size_t end) {
        std::uint64_t bits = row[w];
        if (w == first / 64) bits &= ~std::uint64_t{0} << (first % 64);
        if (w == (end - 1) / 64 && end % 64) bits &= ~(~std::uint64_t{0} << (end % 64));
        return bits;
    }

private:
    // The chunks of a row from its first with ink to the end of its last; First == End where
    // none is.
    struct ChunkRange {
        std::int32_t First = 0, End = 0;
        bool operator==(const ChunkRange&) const = default;
    };

    // Whether the chunks of `range` lie among those that hold the columns [left, right).
    static bool Within(ChunkRange range, std::int32_t left, std::int32_t right) {
        return range.First >= left / kChunk && range.End <= (right + kChunk - 1) / kChunk;
    }

    // InkedColumns by the row's bits, for a row asked for in part.
    Span InkedColumnsInRow(std::int32_t y, std::int32_t left, std::int32_t right) const;
    void Look(const Bitmap& picture, TRect area);
    std::uint64_t* RowToMark(std::int32_t y) {
        return words_.data() + static_cast<std::size_t>(y) * wordsPerRow_;
    }

    bool known_ = false;
    Pixel plain_ = 0;
    std::int32_t width_ = 0, height_ = 0;
    std::size_t wordsPerRow_ = 0;
    std::vector<std::uint64_t> words_;
    std::vector<ChunkRange> inked_;
};

}  // namespace core
