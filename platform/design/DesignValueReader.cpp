/*
 * Checks the kind of a parsed design value before converting it, and throws EReadError when the
 * value does not fit. Lists are read through the single-value readers, so one bad item refuses the
 * whole list. Names are looked up in a fixed table, in the caller's allowed names or in the form's
 * published methods. The readers change nothing in the object, so they can be called in any order.
 */
#include "design/DesignValueReader.h"

#include <algorithm>
#include <map>

namespace {

// Being noreturn, it can end a function that returns a value, as in Boolean, Color and Identifier,
// with no dummy result after it.
[[noreturn]] void Invalid() {
    throw EReadError("Invalid property value");
}

bool Is(const core::DesignValue& value, core::DesignValue::Kind kind) {
    return value.kind == kind;
}

}  // namespace

std::int32_t DesignValueReader::Integer(const core::DesignValue& value) const {
    if (!Is(value, core::DesignValue::Kind::Integer)) Invalid();
    return static_cast<std::int32_t>(value.integer);
}

// Goes through Integer first, so the result lies between 0 and 2147483647 and the cast cannot
// alter it.
std::uint32_t DesignValueReader::Cardinal(const core::DesignValue& value) const {
    std::int32_t integer = Integer(value);
    if (integer < 0) Invalid();
    return static_cast<std::uint32_t>(integer);
}

bool DesignValueReader::Boolean(const core::DesignValue& value) const {
    if (Is(value, core::DesignValue::Kind::Identifier)) {
        if (value.text == "True") return true;
        if (value.text == "False") return false;
    }
    Invalid();
}

String DesignValueReader::Text(const core::DesignValue& value) const {
    if (!Is(value, core::DesignValue::Kind::Text)) Invalid();
    return value.text;
}

TColor DesignValueReader::Color(const core::DesignValue& value) const {
    static const std::map<String, TColor> names = {
        {"clBlack", clBlack}, {"clBlue", clBlue},       {"clGreen", clGreen},
        {"clWhite", clWhite}, {"clBtnFace", clBtnFace}, {"clWindowText", clWindowText},
    };
    if (Is(value, core::DesignValue::Kind::Integer)) return static_cast<TColor>(value.integer);
    if (Is(value, core::DesignValue::Kind::Identifier))
        if (auto it = names.find(value.text); it != names.end()) return it->second;
    Invalid();
}

std::vector<String> DesignValueReader::Strings(const core::DesignValue& value) const {
    if (!Is(value, core::DesignValue::Kind::List)) Invalid();
    std::vector<String> strings;
    for (const core::DesignValue& item : value.items) strings.push_back(Text(item));
    return strings;
}

std::pair<std::int32_t, std::int32_t> DesignValueReader::Pair(
    const core::DesignValue& value) const {
    // The size is tested before the items are indexed; a list of one or three is refused.
    if (!Is(value, core::DesignValue::Kind::List) || value.items.size() != 2) Invalid();
    return {Integer(value.items[0]), Integer(value.items[1])};
}

String DesignValueReader::Identifier(const core::DesignValue& value,
                                     std::initializer_list<std::string_view> allowed) const {
    if (Is(value, core::DesignValue::Kind::Identifier) &&
        std::find(allowed.begin(), allowed.end(), value.text) != allowed.end())
        return value.text;
    Invalid();
}

std::uint32_t DesignValueReader::Set(const core::DesignValue& value,
                                     std::initializer_list<std::string_view> allowed) const {
    if (!Is(value, core::DesignValue::Kind::Set)) Invalid();
    std::uint32_t flags = 0;
    for (const String& name : value.names) {
        auto it = std::find(allowed.begin(), allowed.end(), name);
        if (it == allowed.end()) Invalid();
        // The bit is the name's position in `allowed`: with A, B, C allowed, the set of A and C
        // gives 1 | 4 = 5. Reordering `allowed` therefore changes the flags, and it may hold at
        // most 32 names. A repeated name sets the same bit again.
        flags |= std::uint32_t{1} << (it - allowed.begin());
    }
    return flags;
}

const TPublishedMethod::Binder* DesignValueReader::FindMethod(
    const core::DesignValue& value) const {
    if (!Is(value, core::DesignValue::Kind::Identifier)) Invalid();
    // The first entry with the name wins. The pointer leads into the table, which the reader holds
    // by reference, so the table must outlive its use.
    for (const TPublishedMethod& method : methods_)
        if (value.text == method.Name) return &method.Bind;
    throw EReadError("Method " + value.text + " does not exist");
}
