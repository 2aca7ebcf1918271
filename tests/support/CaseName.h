#pragma once

#include <gtest/gtest.h>
#include <string>

// Names each case of a parameterised test after the `name` of its parameter.
struct CaseName {
    template <class T>
    std::string operator()(const testing::TestParamInfo<T>& info) const {
        return info.param.name;
    }
};
