#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/DesignParser.h"
#include "design/PublishedMethods.h"
#include "system/Exceptions.h"
#include "system/Types.h"

// Turns the values of a stored design into property values. A value of the wrong kind is
// refused with EReadError; whoever reads the design adds where it stood.
class DesignValueReader {
public:
    DesignValueReader(TObject* form, const TPublishedMethods& methods)
        : form_(form), methods_(methods) {}

    std::int32_t Integer(const core::DesignValue& value) const;
    // An integer that may not be negative, such as an interval.
    std::uint32_t Cardinal(const core::DesignValue& value) const;
    bool Boolean(const core::DesignValue& value) const;
    String Text(const core::DesignValue& value) const;
    TColor Color(const core::DesignValue& value) const;
    std::vector<String> Strings(const core::DesignValue& value) const;
    std::pair<std::int32_t, std::int32_t> Pair(const core::DesignValue& value) const;
    // An identifier from `allowed`, such as a character set's name.
    String Identifier(const core::DesignValue& value,
                      std::initializer_list<std::string_view> allowed) const;
    // A set of names from `allowed`, as flags: the first name is bit 0. With nothing allowed,
    // only the empty set passes, as for a font style this layer does not draw.
    std::uint32_t Set(const core::DesignValue& value,
                      std::initializer_list<std::string_view> allowed) const;

    template <class E>
    E Event(const core::DesignValue& value) const {
        auto* binder = std::get_if<E (*)(TObject*)>(FindMethod(value));
        if (!binder) throw EReadError("Method " + value.text + " does not fit this event");
        return (*binder)(form_);
    }

private:
    const TPublishedMethod::Binder* FindMethod(const core::DesignValue& value) const;

    TObject* form_;
    const TPublishedMethods& methods_;
};
