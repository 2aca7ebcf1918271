#include "Raster.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <utility>

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// ceil(k * d / n - 1/2) for n > 0: the pixel nearest to the exact position, a tie going to
// the smaller coordinate.
std::int64_t NearestTowardsLess(std::int64_t k, std::int64_t d, std::int64_t n) {
    return -FloorDiv(n - 2 * k * d, 2 * n);
}

// The steps k in [0, n) of `start + k * step` (step ±1) that land in [0, limit).
std::pair<std::int64_t, std::int64_t> StepsInside(std::int64_t start, int step, std::int64_t n,
                                                  std::int64_t limit) {
    std::int64_t first = step > 0 ? -start : start - (limit - 1);
    std::int64_t last = step > 0 ? limit - 1 - start : start;
    return {std::max<std::int64_t>(first, 0), std::min<std::int64_t>(last, n - 1)};
}

TRect DrawThinLine(Bitmap& bitmap, TPoint from, TPoint to, Pixel color) {
    const std::int64_t dx = std::int64_t{to.X} - from.X;
    const std::int64_t dy = std::int64_t{to.Y} - from.Y;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t n = xMajor ? std::llabs(dx) : std::llabs(dy);
    if (n == 0) return {};

    // Walk the major axis; the minor coordinate follows from the exact line.
    const std::int64_t majorStart = xMajor ? from.X : from.Y;
    const std::int64_t minorStart = xMajor ? from.Y : from.X;
    const std::int64_t minorDelta = xMajor ? dy : dx;
    const int step = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const std::int64_t majorLimit = xMajor ? bitmap.Width() : bitmap.Height();
    const std::int64_t minorLimit = xMajor ? bitmap.Height() : bitmap.Width();

    TRect changed;
    auto [first, last] = StepsInside(majorStart, step, n, majorLimit);
    for (std::int64_t k = first; k <= last; ++k) {
        std::int64_t minor = minorStart + NearestTowardsLess(k, minorDelta, n);
        if (minor < 0 || minor >= minorLimit) continue;
        auto major = static_cast<std::int32_t>(majorStart + step * k);
        auto m = static_cast<std::int32_t>(minor);
        std::int32_t x = xMajor ? major : m;
        std::int32_t y = xMajor ? m : major;
        bitmap.Set(x, y, color);
        changed = Unite(changed, TRect(x, y, x + 1, y + 1));
    }
    return changed;
}

struct Span {
    double Lo = 1;
    double Hi = 0;
    bool IsEmpty() const { return Lo > Hi; }
};

Span Hull(Span a, Span b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return {std::min(a.Lo, b.Lo), std::max(a.Hi, b.Hi)};
}

Span Meet(Span a, Span b) {
    return {std::max(a.Lo, b.Lo), std::min(a.Hi, b.Hi)};
}

constexpr double kAll = 1e300;

// The x for which lo <= a * x + b <= hi.
Span Solve(double a, double b, double lo, double hi) {
    if (a == 0) return (b >= lo && b <= hi) ? Span{-kAll, kAll} : Span{};
    double x1 = (lo - b) / a;
    double x2 = (hi - b) / a;
    return {std::min(x1, x2), std::max(x1, x2)};
}

Span DiskRow(double cx, double cy, double r, double y) {
    double h = r * r - (y - cy) * (y - cy);
    if (h < 0) return {};
    double w = std::sqrt(h);
    return {cx - w, cx + w};
}

// The pixels of a row whose centres lie within r of the segment a-b. What does not depend on
// the row is worked out once a segment.
class Capsule {
public:
    Capsule(TPoint a, TPoint b, double r)
        : a_(a),
          b_(b),
          r_(r),
          dx_(double(b.X) - a.X),
          dy_(double(b.Y) - a.Y),
          lengthSquared_(dx_ * dx_ + dy_ * dy_),
          reach_(r * std::sqrt(lengthSquared_)) {}

    Span Row(double y) const {
        Span span = Hull(DiskRow(a_.X, a_.Y, r_, y), DiskRow(b_.X, b_.Y, r_, y));
        if (lengthSquared_ == 0) return span;
        double v = y - a_.Y;
        // Along the segment: 0 <= (x - ax) * dx + v * dy <= |d|^2.
        Span along = Solve(dx_, v * dy_, 0, lengthSquared_);
        // Across it: |(x - ax) * dy - v * dx| <= r * |d|.
        Span across = Solve(dy_, -v * dx_, -reach_, reach_);
        Span slab = Meet(along, across);
        if (!slab.IsEmpty()) slab = {slab.Lo + a_.X, slab.Hi + a_.X};
        return Hull(span, slab);
    }

private:
    TPoint a_, b_;
    double r_, dx_, dy_, lengthSquared_, reach_;
};

// Built for SSE4.1 as well where the machine has it: its rounding instructions do ceil and
// floor in one step. Neither build has fused multiply-adds, so both compute the same doubles
// and the pixels never depend on the machine.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("sse4.1", "default")))
#endif
TRect DrawWideLine(Bitmap& bitmap, TPoint from, TPoint to, const PenStroke& pen) {
    const double r = pen.Width / 2.0;
    const double eps = 1e-9;
    auto reach = static_cast<std::int64_t>(std::ceil(r));
    std::int64_t top = std::max<std::int64_t>(std::min(from.Y, to.Y) - reach, 0);
    std::int64_t bottom =
        std::min<std::int64_t>(std::int64_t{std::max(from.Y, to.Y)} + reach, bitmap.Height() - 1);
    const Capsule capsule(from, to, r);
    TRect changed;
    for (std::int64_t y = top; y <= bottom; ++y) {
        Span span = capsule.Row(static_cast<double>(y));
        if (span.IsEmpty()) continue;
        double lo = std::max(std::ceil(span.Lo - eps), 0.0);
        double hi = std::min(std::floor(span.Hi + eps), double(bitmap.Width() - 1));
        if (lo > hi) continue;
        auto x0 = static_cast<std::int32_t>(lo);
        auto x1 = static_cast<std::int32_t>(hi);
        Pixel* row = bitmap.Row(static_cast<std::int32_t>(y));
        std::fill(row + x0, row + x1 + 1, pen.Color);
        auto yy = static_cast<std::int32_t>(y);
        changed = Unite(changed, TRect(x0, yy, x1 + 1, yy + 1));
    }
    return changed;
}

}  // namespace

TRect DrawLine(Bitmap& bitmap, TPoint from, TPoint to, const PenStroke& pen) {
    return pen.Width <= 1 ? DrawThinLine(bitmap, from, to, pen.Color)
                          : DrawWideLine(bitmap, from, to, pen);
}

TRect FillRect(PixelRows rows, TRect rect, Pixel color) {
    TRect area = Intersect(rect, rows.Bounds());
    // Full rows lie end to end and are filled as one run. The C library's wide-character fill
    // is a 32-bit fill tuned for this machine, which the compiler's own loop is not.
    static_assert(sizeof(wchar_t) == sizeof(Pixel));
    const bool fullRows = area.Left == 0 && area.Right == rows.Width() && rows.Contiguous();
    const auto width = static_cast<std::size_t>(area.Width());
    for (std::int32_t y = area.Top; y < area.Bottom; y += fullRows ? area.Height() : 1) {
        const std::size_t count = fullRows ? static_cast<std::size_t>(area.Height()) : 1;
        std::wmemset(reinterpret_cast<wchar_t*>(rows.Row(y) + area.Left),
                     static_cast<wchar_t>(color), width * count);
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
