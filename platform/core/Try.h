#pragma once

#include <utility>
#include <variant>

// For a result that is a value or the error that stopped it, a std::variant<Value, Error>:
// binds the value to a reference named `name`, or returns the error from the enclosing
// function, which passes it up. The result lives as long as the enclosing scope.
//
//     TRY_VALUE(header, ReadHeader(bytes));
//     return header.width;
#define TRY_VALUE(name, expression)                                                           \
    auto name##Result_ = (expression);                                                        \
    if (auto* name##Error_ = std::get_if<1>(&name##Result_)) return std::move(*name##Error_); \
    auto& name = std::get<0>(name##Result_)
