#include "qt/XpmImage.h"

#include <cstdio>
#include <string>
#include <vector>

// Handing the lines to QImage directly, rather than through a reader chosen by format, spares
// the start-up a search through every picture format plugin.
QImage XpmImage(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t open = text.find('"'); open != std::string_view::npos;
         open = text.find('"', open)) {
        std::size_t close = text.find('"', open + 1);
        if (close == std::string_view::npos) break;
        lines.emplace_back(text.substr(open + 1, close - open - 1));
        open = close + 1;
    }
    // The header's counts must match what follows, or the reader would run past the lines.
    int width = 0, height = 0, colours = 0, perPixel = 0;
    if (lines.empty() ||
        std::sscanf(lines[0].c_str(), "%d %d %d %d", &width, &height, &colours, &perPixel) != 4 ||
        width <= 0 || height <= 0 || colours <= 0 || perPixel <= 0)
        return {};
    // Counted wide: the products and sums of header counts overflow an int.
    auto wide = [](int count) { return static_cast<std::size_t>(count); };
    if (lines.size() != 1 + wide(colours) + wide(height)) return {};
    for (std::size_t row = 1 + wide(colours); row < lines.size(); ++row)
        if (lines[row].size() != wide(width) * wide(perPixel)) return {};
    std::vector<const char*> array;
    for (const std::string& line : lines) array.push_back(line.c_str());
    return QImage(array.data());
}
