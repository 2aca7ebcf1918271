// Feeds arbitrary text to the design parser: it must give a tree or a syntax error, never
// crash, and every line it reports must lie in the text.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/DesignParser.h"

using namespace core;

namespace {

// The parser refuses deeper nesting, so a tree deeper than this means the limit leaks.
constexpr int kMaxDepth = 32;

void Check(bool holds) {
    if (!holds) std::abort();
}

struct Walker {
    int lines;

    bool InText(int line) const { return line >= 1 && line <= lines; }

    void Value(const DesignValue& value, int depth) const {
        Check(depth < kMaxDepth);
        Check(InText(value.line));
        if (value.kind != DesignValue::Kind::List) Check(value.items.empty());
        if (value.kind != DesignValue::Kind::Set) Check(value.names.empty());
        for (const std::string& name : value.names) Check(!name.empty());
        for (const DesignValue& item : value.items) Value(item, depth + 1);
    }

    void Object(const DesignObject& object, int depth) const {
        Check(depth < kMaxDepth);
        Check(InText(object.line));
        Check(!object.name.empty() && !object.className.empty());
        int last = object.line;
        for (const DesignProperty& property : object.properties) {
            Check(property.line >= last && InText(property.line));
            Check(!property.name.empty() && property.name.back() != '.');
            last = property.line;
            Check(property.value.line >= property.line);
            Value(property.value, depth);
        }
        for (const DesignObject& child : object.children) {
            Check(child.line >= object.line);
            Object(child, depth + 1);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Walker walker{1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'))};
    DesignParseResult result = ParseDesign(text);
    if (const auto* error = std::get_if<DesignSyntaxError>(&result)) {
        Check(walker.InText(error->line));
        Check(!error->message.empty());
        return 0;
    }
    walker.Object(std::get<DesignObject>(result), 0);
    return 0;
}
