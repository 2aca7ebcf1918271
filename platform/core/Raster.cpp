#include "core/Raster.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <utility>

namespace core {

namespace {

// Wide enough for the products of two differences of coordinates and a squared pen width.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

template <class T>
T FloorDivide(T a, T b) {
    T q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// a - FloorDivide(a, b) * b for b > 0, in [0, b), without the product, which for an `a` near
// the end of its range would overflow.
template <class T>
T FloorRemainder(T a, T b) {
    const T r = a % b;
    return r < 0 ? r + b : r;
}

// floor((start + k * step) / divisor) for k = 0, 1, 2, ..., one k after the other, exact and
// without a division, for 0 < divisor < 2^32 and fewer than 2^31 steps. The remainder is kept
// as a fraction of the divisor times 2^64, rounded up, and so is the step's: the sum passes
// 2^64, and carries one into the quotient, where the remainder passes the divisor. The
// roundings add up to less than k + 1 after k steps, less than the 2^64 / divisor that parts
// a fraction from the next whole number, so that no carry comes early. `Int` holds every
// quotient on the way.
template <class Int>
class FloorSteps {
public:
    FloorSteps(Int start, std::int64_t step, std::int64_t divisor)
        : quotient_(FloorDivide<Int>(start, divisor)),
          fraction_(
              Fraction(static_cast<std::int64_t>(FloorRemainder<Int>(start, divisor)), divisor)),
          quotientStep_(FloorDivide(step, divisor)),
          fractionStep_(Fraction(FloorRemainder(step, divisor), divisor)) {
        assert(divisor > 0 && divisor < (std::int64_t{1} << 32));
    }

    Int Value() const { return quotient_; }
    // The remainder is at least r where this is at least Fraction(r, divisor).
    std::uint64_t Fraction() const { return fraction_; }
    void Next() {
        fraction_ += fractionStep_;
        quotient_ += quotientStep_ + (fraction_ < fractionStep_);
    }

    // ceil(r * 2^64 / divisor) for 0 <= r < divisor: r * floor(2^64 / divisor), and the rest,
    // r * (2^64 mod divisor) / divisor rounded up, in 64 bits as the divisor has 32.
    static std::uint64_t Fraction(std::int64_t r, std::int64_t divisor) {
        if (r == 0) return 0;
        const auto d = static_cast<std::uint64_t>(divisor), u = static_cast<std::uint64_t>(r);
        std::uint64_t whole = UINT64_MAX / d, rest = UINT64_MAX % d + 1;
        if (rest == d) ++whole, rest = 0;
        return u * whole + (u * rest + d - 1) / d;
    }

private:
    Int quotient_;
    std::uint64_t fraction_;
    std::int64_t quotientStep_;
    std::uint64_t fractionStep_;
};

// The steps k of `start + k * step` (step ±1) that land in [0, limit); those of the line, in
// [0, n), are told by the steps across it.
std::pair<std::int64_t, std::int64_t> StepsInside(std::int64_t start, int step,
                                                  std::int64_t limit) {
    return {step > 0 ? -start : start - (limit - 1), step > 0 ? limit - 1 - start : start};
}

// A thin line's geometry: it walks the major axis, and the minor coordinate follows from the
// exact line.
struct ThinLine {
    ThinLine(TPoint from, TPoint to)
        : xMajor(std::llabs(std::int64_t{to.X} - from.X) >=
                 std::llabs(std::int64_t{to.Y} - from.Y)),
          majorStart(xMajor ? from.X : from.Y),
          minorStart(xMajor ? from.Y : from.X),
          majorDelta((xMajor ? std::int64_t{to.X} : to.Y) - majorStart),
          minorDelta((xMajor ? std::int64_t{to.Y} : to.X) - minorStart),
          n(std::llabs(majorDelta)),
          step(majorDelta > 0 ? 1 : -1) {}

    // The rectangle of the pixels of steps `first` and `last`, which span those between.
    TRect Box(std::int64_t first, std::int64_t firstMinor, std::int64_t last,
              std::int64_t lastMinor) const {
        const std::int64_t majorFirst = majorStart + step * first;
        const std::int64_t majorLast = majorStart + step * last;
        const auto a = static_cast<std::int32_t>(std::min(majorFirst, majorLast));
        const auto b = static_cast<std::int32_t>(std::max(majorFirst, majorLast) + 1);
        const auto c = static_cast<std::int32_t>(std::min(firstMinor, lastMinor));
        const auto d = static_cast<std::int32_t>(std::max(firstMinor, lastMinor) + 1);
        return xMajor ? TRect(a, c, b, d) : TRect(c, a, d, b);
    }

    bool xMajor;
    std::int64_t majorStart, minorStart, majorDelta, minorDelta;
    std::int64_t n;  // the steps, one pixel each
    int step;        // along the major axis, ±1
};

// A mostly horizontal line, one pixel a column: `at` is the column's place in the row of the
// first pixel, and the top half of `sum` counts the rows from there to the pixel.
void StepAlongRows(Pixel* pixels, std::ptrdiff_t width, std::ptrdiff_t at, int step, std::int64_t n,
                   UInt128 sum, UInt128 increment, Pixel color) {
    for (; n != 0; --n, at += step, sum += increment)
        pixels[at + static_cast<std::ptrdiff_t>(sum >> 64) * width] = color;
}

// A mostly vertical line, one pixel a row: the top half of `sum` counts the columns from `at`,
// the first pixel's place, to the pixel. The move from row to row, a whole number, goes into
// the top half too, which then is the pixel's place.
void StepAlongColumns(Pixel* pixels, std::ptrdiff_t at, std::ptrdiff_t rowStep, std::int64_t n,
                      UInt128 sum, UInt128 increment, Pixel color) {
    sum += static_cast<UInt128>(at) << 64;
    increment += static_cast<UInt128>(rowStep) << 64;
    for (; n != 0; --n, sum += increment) pixels[static_cast<std::ptrdiff_t>(sum >> 64)] = color;
}

template <class T>
T CeilDivide(T a, T b) {
    return -FloorDivide<T>(-a, b);
}

// The steps in [0, n) of a line whose pixels lie across the major axis within [0, limit): step k's
// pixel lies minorStart + floor((2 k d + n - 1) / 2n) across it (see DrawThinLine), inside
// for low <= 2 k d <= high. As the pixel moves one way only, they are one run of steps.
std::pair<std::int64_t, std::int64_t> StepsAcrossInside(const ThinLine& line, std::int64_t limit) {
    const Int128 n = line.n, divisor = 2 * n, twiceD = 2 * Int128{line.minorDelta};
    const Int128 low = -Int128{line.minorStart} * divisor - n + 1;
    const Int128 high = (limit - line.minorStart) * divisor - n;
    Int128 first = 0, last = n - 1;
    if (twiceD > 0) {
        first = std::max(first, CeilDivide(low, twiceD));
        last = std::min(last, FloorDivide(high, twiceD));
    } else if (twiceD < 0) {
        first = std::max(first, CeilDivide(high, twiceD));
        last = std::min(last, FloorDivide(low, twiceD));
    } else if (low > 0 || high < 0) {
        return {1, 0};
    }
    if (first > last) return {1, 0};
    return {static_cast<std::int64_t>(first), static_cast<std::int64_t>(last)};
}

// Up to this length a line's fractions come from one reciprocal of the divisor; see
// DrawThinLine.
constexpr std::int64_t kLongestByReciprocal = std::int64_t{1} << 20;

// A one-pixel line, clipped once and then stepped without a check. Step k's pixel is the one
// nearest to the exact position, a tie going to the smaller coordinate: minorStart +
// ceil(k d / n - 1/2), that is minorStart + floor((2 k d + n - 1) / 2n). From the first step
// inside the picture, `first`, the numerator is q0 * 2n + r0, and each step adds qs * 2n + rs,
// the remainders in [0, 2n): the pixel moves qs a step, and once more whenever the fraction
// (r0 + j rs) / 2n passes a whole number. That fraction is kept in the bottom half of a
// 128-bit sum, the whole steps in the top: one addition a step, with no comparison for the
// next step to wait for, so that the processor overlaps the steps.
TRect DrawThinLine(Bitmap& bitmap, TPoint from, TPoint to, Pixel color) {
    const ThinLine line(from, to);
    if (line.n == 0) return {};
    const std::int64_t majorLimit = line.xMajor ? bitmap.Width() : bitmap.Height();
    const std::int64_t minorLimit = line.xMajor ? bitmap.Height() : bitmap.Width();
    // A line from a point of the picture to another needs no clipping: each pixel lies
    // between its ends.
    std::int64_t first = 0, last = line.n - 1;
    if (!bitmap.Bounds().Contains(from) || !bitmap.Bounds().Contains(to)) {
        const auto along = StepsInside(line.majorStart, line.step, majorLimit);
        const auto across = StepsAcrossInside(line, minorLimit);
        first = std::max(along.first, across.first);
        last = std::min(along.second, across.second);
        if (first > last) return {};
    }
    const std::int64_t n = line.n, d = line.minorDelta, count = last - first + 1;
    const std::uint64_t divisor = 2 * static_cast<std::uint64_t>(n);
    std::int64_t q0 = 0;
    std::uint64_t r0 = static_cast<std::uint64_t>(n - 1);
    if (first != 0) {
        const Int128 start = 2 * Int128{first} * d + n - 1;
        q0 = static_cast<std::int64_t>(FloorDivide<Int128>(start, divisor));
        r0 = static_cast<std::uint64_t>(FloorRemainder<Int128>(start, divisor));
    }
    const std::int64_t qs = d == n ? 1 : d < 0 ? -1 : 0;
    const auto rs = static_cast<std::uint64_t>(2 * d - qs * static_cast<std::int64_t>(divisor));

    // The fractions times 2^64, rounded up: the steps' errors add up to less than `count`,
    // below the 2^64 / 2n that keeps each floor exact while count * 2n <= 2^64, true of every
    // line on every picture. Up to the reciprocal's length, multiples of 2^64 / 2n rounded up
    // are exact as well, as the error of the reciprocal, below 2n, times the numerators, below
    // 2n * count, stays below 2^64; and they need a single division of 64 bits, no more.
    static_assert(UInt128{INT32_MAX} * (2 * UInt128{UINT32_MAX}) <= UInt128{1} << 64);
    UInt128 sum, increment;
    if (n <= kLongestByReciprocal) {
        const std::uint64_t reciprocal = UINT64_MAX / divisor + 1;
        sum = UInt128{r0} * reciprocal;
        increment = UInt128{rs} * reciprocal;
    } else {
        sum = ((UInt128{r0} << 64) + divisor - 1) / divisor;
        increment = ((UInt128{rs} << 64) + divisor - 1) / divisor;
    }
    // The whole steps, which wrap around in the top half as two's complement does.
    increment += static_cast<UInt128>(static_cast<std::uint64_t>(qs)) << 64;

    // Worked out before the steps, so that they have the registers to themselves: a value left
    // on the stack and read at every step made some placements of the stack a fifth slower.
    const std::int64_t firstMinor = line.minorStart + q0;
    const auto lastMinor =
        firstMinor + static_cast<std::int64_t>((sum + (count - 1) * increment) >> 64);
    const TRect box = line.Box(first, firstMinor, last, lastMinor);
    const std::ptrdiff_t width = bitmap.Width();
    const std::int64_t major = line.majorStart + line.step * first;
    if (line.xMajor)
        StepAlongRows(bitmap.Row(0), width, major + firstMinor * width, line.step, count, sum,
                      increment, color);
    else
        StepAlongColumns(bitmap.Row(0), major * width + firstMinor, line.step * width, count, sum,
                         increment, color);
    return box;
}

// Beyond any column that a segment's rows reach.
template <class Int>
constexpr Int kNoColumn = Int{1} << (sizeof(Int) * 8 - 4);

// The columns u of a row, u = x - origin, for which lo <= u * m + v * n <= hi, as v, the
// row's offset, goes up one row at a time: a band across the picture, with straight edges.
// One edge is stepped: with M = |m|, the highest u is the quotient of a division by M, and
// the lowest lies (hi - lo) / M, rounded down, below it, or one less below where the
// remainder exceeds that of hi - lo.
template <class Int>
class Band {
public:
    Band(std::int64_t m, std::int64_t n, Int lo, Int hi, std::int64_t v)
        : high_(m < 0 ? Int{v} * n - lo : hi - Int{v} * n, m < 0 ? n : -n, Divisor(m)),
          widthQuotient_((hi - lo) / Divisor(m)),
          flat_(m == 0) {
        assert(lo <= hi);
        // The least remainder that exceeds the width's. Where that is M, none does: the same
        // as one more below, with every remainder exceeding.
        const std::int64_t above = static_cast<std::int64_t>((hi - lo) % Divisor(m)) + 1;
        lowBelow_ = widthQuotient_ + (above == Divisor(m));
        nearer_ = above == Divisor(m) ? 0 : FloorSteps<Int>::Fraction(above, Divisor(m));
    }

    // Where m is 0 the row is all in or all out: lo <= v * n <= hi, that is the quotient,
    // hi - v * n, between 0 and hi - lo, tells which.
    Int Low() const {
        if (flat_) return In() ? -kNoColumn<Int> : kNoColumn<Int>;
        return high_.Value() - lowBelow_ + (high_.Fraction() >= nearer_);
    }
    Int High() const {
        if (flat_) return In() ? kNoColumn<Int> : -kNoColumn<Int>;
        return high_.Value();
    }
    void Next() { high_.Next(); }

private:
    static std::int64_t Divisor(std::int64_t m) { return m > 0 ? m : m < 0 ? -m : 1; }
    bool In() const { return high_.Value() >= 0 && high_.Value() <= widthQuotient_; }

    FloorSteps<Int> high_;  // floor of the highest u
    Int widthQuotient_;
    Int lowBelow_;
    std::uint64_t nearer_;
    bool flat_;
};

// floor(sqrt(n)) from an estimate a step or two off it, in whole numbers.
template <class T>
T CorrectRoot(T estimate, T n) {
    while (estimate * estimate > n) --estimate;
    while ((estimate + 1) * (estimate + 1) <= n) ++estimate;
    return estimate;
}

std::int64_t SquareRootFloor(std::int64_t n) {
    return CorrectRoot(static_cast<std::int64_t>(std::sqrt(static_cast<double>(n))), n);
}

// floor(sqrt(width² * lengthSquared)), exact: a floating-point root comes close, whole-number
// steps finish it. In 64 bits lengthSquared is below 2^51, so that the double is close enough
// for a step or two.
template <class Int>
Int ScaledLength(int width, Int lengthSquared) {
    const UInt128 n =
        static_cast<UInt128>(std::int64_t{width} * width) * static_cast<UInt128>(lengthSquared);
    UInt128 estimate;
    if constexpr (sizeof(Int) == sizeof(std::int64_t))
        // Below 2^42: through 64 bits, which the processor converts to in one instruction.
        estimate =
            static_cast<std::uint64_t>(std::sqrt(static_cast<double>(lengthSquared)) * width);
    else
        estimate = static_cast<UInt128>(std::sqrt(static_cast<long double>(n)));
    return static_cast<Int>(CorrectRoot(estimate, n));
}

// How far a row v rows from a round end's centre reaches on either side of it: the largest u
// with 4 (u² + v²) <= width², or -1 where the row misses the end. Worked out once a segment
// for the pens that programs draw with, and row by row for wider ones. The end reaches width / 2
// rows up and down, and as far to either side.
class RoundEnd {
public:
    explicit RoundEnd(int width)
        : widthSquared_(std::int64_t{width} * width), reach_(std::int64_t{width} / 2) {
        if (reach_ < kKept)
            for (std::int64_t v = 0; v <= reach_; ++v) kept_[v] = Compute(v);
    }

    std::int64_t Reach() const { return reach_; }
    std::int64_t HalfWidth(std::int64_t v) const {
        if (v < 0) v = -v;
        if (v > reach_) return -1;
        return reach_ < kKept ? kept_[v] : Compute(v);
    }

private:
    std::int64_t Compute(std::int64_t v) const {
        const std::int64_t left = widthSquared_ - 4 * v * v;
        return left < 0 ? -1 : SquareRootFloor(left) / 2;
    }

    static constexpr std::int64_t kKept = 64;
    std::int64_t widthSquared_;
    std::int64_t reach_;
    std::int64_t kept_[kKept + 1];  // up to reach_: a segment is too short to clear them all
};

// `count` pixels from `first` on. A pen's own rows are a few pixels long: a loop of as many
// steps costs a branch the processor guesses wrong whenever the length changes, so up to 16
// pixels take a fixed few stores of four that overlap as they must, and up to 256 stores of
// sixteen, the last of them ending at the run's end and overlapping the one before. Longer
// runs go to the C library's wide-character fill, a 32-bit fill tuned for this machine, which
// the compiler's own loop is not.
[[gnu::always_inline]] inline void FillRun(Pixel* first, std::size_t count, Pixel color) {
    // Four pixels stored as one, wherever they start.
    typedef Pixel Four __attribute__((vector_size(16), aligned(alignof(Pixel)), may_alias));
    const Four four = {color, color, color, color};
    auto put = [&](Pixel* at) { *reinterpret_cast<Four*>(at) = four; };
    if (count < 4) {
        if (count == 0) return;
        first[0] = color;
        first[count / 2] = color;
        first[count - 1] = color;
    } else if (count <= 16) {
        const std::size_t second = std::min<std::size_t>(4, count - 4);
        put(first);
        put(first + second);
        put(first + count - 4 - second);
        put(first + count - 4);
    } else if (count <= 256) {
        auto put16 = [&](Pixel* at) {
            for (int i = 0; i < 16; i += 4) put(at + i);
        };
        for (Pixel* at = first; at < first + count - 16; at += 16) put16(at);
        put16(first + count - 16);
    } else {
        static_assert(sizeof(wchar_t) == sizeof(Pixel));
        std::wmemset(reinterpret_cast<wchar_t*>(first), static_cast<wchar_t>(color), count);
    }
}

// The runs of consecutive rows from `top` on, columns low to high of each. A row without
// pixels, which only a segment that the picture's edges cut has, has low > high; for such a
// segment the rectangle of the runs filled so far is kept too.
struct RowRuns {
    static constexpr std::int64_t kMost = 1024;

    std::int64_t top = 0;
    std::int64_t count = 0;
    std::int32_t low[kMost], high[kMost];
    std::int32_t left = INT32_MAX, right = -1, firstRow = -1, lastRow = -1;
};

// Fills the runs gathered and empties them for the rows that follow. A steep segment's rows
// lie a whole picture's width apart, too far for the processor to see them coming: each would
// wait for its memory. The first and last line of each run are asked for kRowsAhead rows
// before it is filled, by when they have come. Where the segment is `kClipped`, rows may be
// empty, and the rectangle is gathered row by row.
template <bool kClipped>
[[gnu::noinline]] void FillRows(RowRuns& runs, Pixel* pixels, std::ptrdiff_t stride, Pixel color) {
    constexpr std::int64_t kRowsAhead = 64;
    // Copied out, as a store of pixels might overwrite them as far as the compiler knows.
    const std::int64_t count = runs.count;
    std::int32_t left = runs.left, right = runs.right;
    std::int64_t firstRow = -1, lastRow = -1;
    Pixel* const top = pixels + runs.top * stride;
    // Inlined before the compiler looks at what calls change: GCC 12 otherwise finds that a
    // call of it changes nothing, and leaves the calls and their requests out.
    auto ask = [&](std::int64_t i) __attribute__((always_inline)) {
        Pixel* const row = top + i * stride;
        __builtin_prefetch(row + runs.low[i], 1);
        __builtin_prefetch(row + (kClipped ? std::max(runs.low[i], runs.high[i]) : runs.high[i]),
                           1);
    };
    for (std::int64_t i = 0; i < std::min(kRowsAhead, count); ++i) ask(i);
    for (std::int64_t i = 0; i < count; ++i) {
        if (i + kRowsAhead < count) ask(i + kRowsAhead);
        const std::int32_t low = runs.low[i], high = runs.high[i];
        if constexpr (kClipped) {
            if (low > high) continue;
            left = std::min(left, low);
            right = std::max(right, high);
            if (firstRow < 0) firstRow = i;
            lastRow = i;
        }
        assert(low <= high);
        FillRun(top + i * stride + low, static_cast<std::size_t>(high - low + 1), color);
    }
    runs.left = left;
    runs.right = right;
    if (lastRow >= 0) {
        if (runs.firstRow < 0) runs.firstRow = static_cast<std::int32_t>(runs.top + firstRow);
        runs.lastRow = static_cast<std::int32_t>(runs.top + lastRow);
    }
    runs.top += count;
    runs.count = 0;
}

// Every pixel whose centre lies within half the pen's width of the segment, round ends
// included, in exact arithmetic: each row is the hull of what the two round ends and the
// straight part between them cover there. The straight part's edges move by a fixed fraction
// from one row to the next, so that each row costs a few additions and no division. `Int`
// holds every column and product on the way (see DrawWideLine). The runs of the rows are
// worked out up to a thousand rows at a time, and then filled.
template <class Int>
class WideSegment {
public:
    WideSegment(Bitmap& bitmap, TPoint from, TPoint to, const PenStroke& pen)
        : pixels_(bitmap.Row(0)),
          stride_(bitmap.Width()),
          color_(pen.Color),
          from_(from),
          to_(to),
          end_(pen.Width),
          top_(std::int64_t{std::min(from.Y, to.Y)} - end_.Reach()),
          bottom_(std::int64_t{std::max(from.Y, to.Y)} + end_.Reach()),
          left_(std::int64_t{std::min(from.X, to.X)} - end_.Reach()),
          right_(std::int64_t{std::max(from.X, to.X)} + end_.Reach()),
          dx_(std::int64_t{to.X} - from.X),
          dy_(std::int64_t{to.Y} - from.Y),
          lengthSquared_(Int{dx_} * dx_ + Int{dy_} * dy_),
          // Across the segment: |u * dy - v * dx| <= width / 2 * |d|, for whole numbers the
          // same as <= floor(sqrt(width² * |d|²) / 2).
          reach_(ScaledLength(pen.Width, lengthSquared_) / 2),
          width_(bitmap.Width()),
          height_(bitmap.Height()) {}

    // Whether the picture holds all that the pen covers: then every row from top_ to bottom_
    // has pixels, the leftmost in a round end's middle row, left_, and the rightmost likewise.
    bool Inside() const { return left_ >= 0 && right_ < width_ && top_ >= 0 && bottom_ < height_; }

    // Inlined, as are the parts below, so that what changes from row to row stays in
    // registers, out of the reach of the stores of pixels as far as the compiler knows.
    template <bool kClipped>
    [[gnu::always_inline]] TRect Draw() const {
        assert(kClipped || Inside());
        const std::int64_t top = std::max<std::int64_t>(top_, 0);
        const std::int64_t bottom = std::min<std::int64_t>(bottom_, height_ - 1);
        if (top > bottom) return {};
        RowRuns runs;
        runs.top = top;
        const std::int64_t middleFirst =
            std::max<std::int64_t>(top, std::int64_t{std::min(from_.Y, to_.Y)} + end_.Reach() + 1);
        const std::int64_t middleLast = std::min<std::int64_t>(
            bottom, std::int64_t{std::max(from_.Y, to_.Y)} - end_.Reach() - 1);
        Band<Int> across(dy_, -dx_, -reach_, reach_, top - from_.Y);
        if (middleFirst > middleLast) {
            NearEnd<kClipped>(runs, across, top, bottom);
        } else {
            NearEnd<kClipped>(runs, across, top, middleFirst - 1);
            Middle<kClipped>(runs, across, middleFirst, middleLast);
            NearEnd<kClipped>(runs, across, middleLast + 1, bottom);
        }
        FillRows<kClipped>(runs, pixels_, stride_, color_);
        if (!kClipped)
            return TRect(static_cast<std::int32_t>(left_), static_cast<std::int32_t>(top_),
                         static_cast<std::int32_t>(right_ + 1),
                         static_cast<std::int32_t>(bottom_ + 1));
        if (runs.firstRow < 0) return {};
        return TRect(runs.left, runs.firstRow, runs.right + 1, runs.lastRow + 1);
    }

private:
    // Rows first to last, one after the other, `next` giving the columns of each, from lo to
    // hi, which are clipped to the picture. They are gathered as many at a time as the runs
    // hold, in a loop of their own: a count kept in the runs from row to row would go through
    // memory each time.
    template <bool kClipped, class Next>
    [[gnu::always_inline]] void AddRows(RowRuns& runs, std::int64_t first, std::int64_t last,
                                        Next next) const {
        for (std::int64_t y = first; y <= last;) {
            const std::int64_t n = std::min(last - y + 1, RowRuns::kMost - runs.count);
            std::int32_t* const low = runs.low + runs.count;
            std::int32_t* const high = runs.high + runs.count;
            for (std::int64_t i = 0; i < n; ++i) {
                auto [lo, hi] = next(y + i);
                if (kClipped) {
                    lo = std::clamp<Int>(lo, 0, width_);
                    hi = std::clamp<Int>(hi, -1, width_ - 1);
                }
                low[i] = static_cast<std::int32_t>(lo);
                high[i] = static_cast<std::int32_t>(hi);
            }
            y += n;
            runs.count += n;
            if (runs.count == RowRuns::kMost) FillRows<kClipped>(runs, pixels_, stride_, color_);
        }
    }

    // Rows near an end: the round ends, and the straight part between two bands, along the
    // segment (0 <= u * dx + v * dy <= |d|²) and across it (-reach <= u * dy - v * dx <= reach),
    // which goes on from row to row through all of them.
    template <bool kClipped>
    [[gnu::always_inline]] void NearEnd(RowRuns& runs, Band<Int>& across, std::int64_t first,
                                        std::int64_t last) const {
        if (first > last) return;
        Band<Int> along(dx_, dy_, 0, lengthSquared_, first - from_.Y);
        AddRows<kClipped>(runs, first, last, [&](std::int64_t y) __attribute__((always_inline)) {
            Int lo = kNoColumn<Int>, hi = -kNoColumn<Int>;
            for (TPoint centre : {from_, to_}) {
                const std::int64_t h = end_.HalfWidth(y - centre.Y);
                if (h < 0) continue;
                lo = std::min<Int>(lo, Int{centre.X} - h);
                hi = std::max<Int>(hi, Int{centre.X} + h);
            }
            if (lengthSquared_ != 0) {
                const Int slabLo = std::max(along.Low(), across.Low());
                const Int slabHi = std::min(along.High(), across.High());
                if (slabLo <= slabHi) {
                    lo = std::min<Int>(lo, slabLo + from_.X);
                    hi = std::max<Int>(hi, slabHi + from_.X);
                }
            }
            along.Next();
            across.Next();
            return std::pair{lo, hi};
        });
    }

    // A row farther than half the width from both ends, between them, meets no round end, and
    // the band along the segment holds all of the band across it there: the row's piece of
    // the band across lies within half the width, measured along the segment, of the
    // segment's own point in that row. The band across alone decides.
    template <bool kClipped>
    [[gnu::always_inline]] void Middle(RowRuns& runs, Band<Int>& across, std::int64_t first,
                                       std::int64_t last) const {
        AddRows<kClipped>(runs, first, last, [&](std::int64_t) __attribute__((always_inline)) {
            const std::pair<Int, Int> columns{across.Low() + from_.X, across.High() + from_.X};
            across.Next();
            return columns;
        });
    }

    Pixel* const pixels_;
    const std::ptrdiff_t stride_;
    const Pixel color_;
    const TPoint from_, to_;
    const RoundEnd end_;
    // The rows and columns the pen reaches, whether in the picture or not.
    const std::int64_t top_, bottom_, left_, right_;
    const std::int64_t dx_, dy_;
    const Int lengthSquared_;
    const Int reach_;
    const Int width_, height_;
};

// Segments within 2^24 pixels of the origin and pens up to 2^16 wide keep every number under
// 2^54, and run in 64 bits; the rest, so far out that it hardly ever happens, in 128.
TRect DrawWideLine(Bitmap& bitmap, TPoint from, TPoint to, const PenStroke& pen) {
    constexpr std::int32_t kNear = 1 << 24;
    auto near = [](std::int32_t c) { return c > -kNear && c < kNear; };
    if (near(from.X) && near(from.Y) && near(to.X) && near(to.Y) && pen.Width < (1 << 16)) {
        const WideSegment<std::int64_t> segment(bitmap, from, to, pen);
        return segment.Inside() ? segment.Draw<false>() : segment.Draw<true>();
    }
    return WideSegment<Int128>(bitmap, from, to, pen).Draw<true>();
}

}  // namespace

TRect DrawLine(Bitmap& bitmap, TPoint from, TPoint to, const PenStroke& pen) {
    return pen.Width <= 1 ? DrawThinLine(bitmap, from, to, pen.Color)
                          : DrawWideLine(bitmap, from, to, pen);
}

TRect FillRect(PixelRows rows, TRect rect, Pixel color) {
    TRect area = Intersect(rect, rows.Bounds());
    // Full rows lie end to end and are filled as one run.
    const bool fullRows = area.Left == 0 && area.Right == rows.Width() && rows.Contiguous();
    const auto width = static_cast<std::size_t>(area.Width());
    for (std::int32_t y = area.Top; y < area.Bottom; y += fullRows ? area.Height() : 1) {
        const std::size_t count = fullRows ? static_cast<std::size_t>(area.Height()) : 1;
        FillRun(rows.Row(y) + area.Left, width * count, color);
    }
    return area;
}

TRect DrawRectangle(Bitmap& bitmap, TRect rect, const PenStroke& pen, Pixel brush) {
    if (rect.Left > rect.Right) std::swap(rect.Left, rect.Right);
    if (rect.Top > rect.Bottom) std::swap(rect.Top, rect.Bottom);
    if (rect.IsEmpty()) return {};

    TRect changed = FillRect(bitmap, rect, brush);
    if (pen.Width <= 1) {
        // The outline's pixels lie on the rectangle's border rows and columns.
        for (TRect edge : {TRect(rect.Left, rect.Top, rect.Right, rect.Top + 1),
                           TRect(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom),
                           TRect(rect.Left, rect.Top, rect.Left + 1, rect.Bottom),
                           TRect(rect.Right - 1, rect.Top, rect.Right, rect.Bottom)})
            changed = Unite(changed, FillRect(bitmap, edge, pen.Color));
        return changed;
    }
    const TPoint corners[] = {{rect.Left, rect.Top},
                              {rect.Right - 1, rect.Top},
                              {rect.Right - 1, rect.Bottom - 1},
                              {rect.Left, rect.Bottom - 1}};
    for (int i = 0; i < 4; ++i)
        changed = Unite(changed, DrawLine(bitmap, corners[i], corners[(i + 1) % 4], pen));
    return changed;
}

}  // namespace core
