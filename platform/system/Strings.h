#pragma once

#include <charconv>
#include <string>

using String = std::string;

// Decimal, no leading zeros, spaces or group separators, a minus sign when negative.
inline String IntToStr(int value) {
    char digits[12];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return String(digits, end);
}
