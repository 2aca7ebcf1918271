#pragma once

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>

// Names each case of a parameterised test after the `name` of its parameter.
struct CaseName {
    template <class T>
    std::string operator()(const testing::TestParamInfo<T>& info) const {
        return info.param.name;
    }
};

// Shows a failing case by its `name` instead of its bytes. The test framework looks for a
// case's PrintTo beside the case's type, so a file whose cases have names brings this one in
// where they are declared: `using testcase::PrintTo;`.
namespace testcase {
template <class T>
    requires requires(const T& c) { std::string_view(c.name); }
void PrintTo(const T& c, std::ostream* os) {
    *os << c.name;
}
}  // namespace testcase
