/*
 * Records which chunks of a picture's rows hold ink, twice over: as one bit a chunk and as each
 * row's range from first to last inked chunk. Clear sizes both records and empties them; Rebuild
 * and Update then pass an area to Look, which alone sets bits and widens ranges, so the two agree.
 * The queries try the short range first and read the bits only where it reaches beyond the columns
 * asked for.
 */
#include "core/InkMap.h"

#include <algorithm>

namespace core {

namespace {

constexpr std::int32_t kChunk = InkMap::kChunk;

std::size_t ChunksOf(std::int32_t width) {
    return (static_cast<std::size_t>(width) + kChunk - 1) / kChunk;
}

bool IsSet(const std::uint64_t* row, std::size_t chunk) {
    return (row[chunk / 64] >> (chunk % 64)) & 1;
}

// Without a branch a pixel, so that the compiler may take the chunk a vector at a time.
bool AllPlain(const Pixel* pixels, std::int32_t count, Pixel plain) {
    bool plainAll = true;
    for (std::int32_t i = 0; i < count; ++i) plainAll &= pixels[i] == plain;
    return plainAll;
}

// A row's words are few: a call of the C library's compare would cost more than the loop.
bool SameWords(const std::uint64_t* a, const std::uint64_t* b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

void InkMap::Clear(std::int32_t width, std::int32_t height, Pixel plain) {
    known_ = true;
    plain_ = plain;
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Both divisions round up: a width of 520 gives 65 chunks and so 2 words.
    wordsPerRow_ = (ChunksOf(width_) + 63) / 64;
    words_.assign(wordsPerRow_ * static_cast<std::size_t>(height_), 0);
    inked_.assign(static_cast<std::size_t>(height_), {});
}

void InkMap::Rebuild(const Bitmap& picture, Pixel plain) {
    // Look only adds ink, so the old marks have to go first.
    Clear(picture.Width(), picture.Height(), plain);
    Look(picture, picture.Bounds());
}

void InkMap::Update(const Bitmap& picture, TRect changed) {
    if (!known_) return;
    if (picture.Width() != width_ || picture.Height() != height_) {
        Forget();
        return;
    }
    // The cut keeps Look's row and chunk indices inside the map.
    Look(picture, Intersect(changed, picture.Bounds()));
}

void InkMap::Forget() {
    known_ = false;
    words_.clear();
    inked_.clear();
    width_ = height_ = 0;
    wordsPerRow_ = 0;
}

InkMap::Span InkMap::InkedColumnsInRow(std::int32_t y, std::int32_t left,
                                       std::int32_t right) const {
    const std::uint64_t* row = Row(y);
    // Needs left < right, or end - 1 could wrap around. For columns 20 to 40, first is 2 and end
    // is 5; with ink in chunk 3 alone, low becomes 3 and high 4, and the answer is 24 to 32.
    const auto first = static_cast<std::size_t>(left / kChunk), end = ChunksOf(right);
    auto word = [&](std::size_t w) { return WordOf(row, w, first, end); };
    std::size_t low = end, high = first;
    for (std::size_t w = first / 64; w <= (end - 1) / 64; ++w)
        if (const std::uint64_t bits = word(w)) {
            low = w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
            break;
        }
    if (low == end) return {right, right};
    // Runs down to the word that holds low, whose bit is set, so high is always found.
    for (std::size_t w = (end - 1) / 64 + 1; w-- > low / 64;)
        if (const std::uint64_t bits = word(w)) {
            high = w * 64 + 64 - static_cast<std::size_t>(__builtin_clzll(bits));
            break;
        }
    return {std::max(left, static_cast<std::int32_t>(low) * kChunk),
            std::min(right, static_cast<std::int32_t>(high) * kChunk)};
}

std::int32_t InkMap::NextUnlikeRow(std::int32_t y, std::int32_t end, std::int32_t left,
                                   std::int32_t right) const {
    const ChunkRange inked = inked_[static_cast<std::size_t>(y)];
    // Rows with these first and last chunks answer alike wherever the chunks lie inside the
    // columns asked for: from them alone.
    const bool byRange = inked.First == inked.End || Within(inked, left, right);
    for (std::int32_t next = y + 1; next < end; ++next) {
        if (!(inked_[static_cast<std::size_t>(next)] == inked)) return next;
        // Comparing neighbours is enough: every row passed so far equalled the one above it, back
        // to row y.
        if (!byRange && !SameWords(Row(next), Row(next - 1), wordsPerRow_)) return next;
    }
    return end;
}

void InkMap::Look(const Bitmap& picture, TRect area) {
    if (area.IsEmpty()) return;
    const auto first = static_cast<std::size_t>(area.Left / kChunk);
    const std::size_t last = ChunksOf(area.Right);
    for (std::int32_t y = area.Top; y < area.Bottom; ++y) {
        std::uint64_t* row = RowToMark(y);
        ChunkRange& inked = inked_[static_cast<std::size_t>(y)];
        const Pixel* pixels = picture.Row(y);
        for (std::size_t c = first; c < last; ++c) {
            if (IsSet(row, c)) continue;
            const auto x = static_cast<std::int32_t>(c) * kChunk;
            // The last chunk may be cut short by the picture's edge: at a width of 20, chunk 2 has
            // 4 pixels.
            if (AllPlain(pixels + x, std::min(kChunk, width_ - x), plain_)) continue;
            row[c / 64] |= std::uint64_t{1} << (c % 64);
            const auto chunk = static_cast<std::int32_t>(c);
            // A later update may find ink left of the range: 5 to 6 with chunk 2 becomes 2 to 6.
            inked = inked.First == inked.End
                        ? ChunkRange{chunk, chunk + 1}
                        : ChunkRange{std::min(inked.First, chunk), std::max(inked.End, chunk + 1)};
        }
    }
}

}  // namespace core
