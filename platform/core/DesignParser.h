#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace core {

// The stored design of a form, in the text form of the form-stream format:
//
//   object Form1: TForm1
//     Caption = 'Form1'
//     Anchors = [akLeft, akTop]
//     DesignSize = (
//       501
//       235)
//     object Button1: TButton
//       OnClick = Button1Click
//     end
//   end
//
// This reads the text into a tree and checks its syntax only; what the names mean is up to
// whoever builds the components from it.

struct DesignValue {
    enum class Kind { Integer, Identifier, Text, Set, List };
    Kind kind = Kind::Integer;
    std::int64_t integer = 0;
    std::string text;                // an identifier, or a string's characters in UTF-8
    std::vector<std::string> names;  // the members of a set
    std::vector<DesignValue> items;  // the items of a list
    int line = 0;
};

struct DesignProperty {
    std::string name;  // possibly qualified, as in Font.Height
    DesignValue value;
    int line = 0;
};

struct DesignObject {
    std::string name;
    std::string className;
    std::vector<DesignProperty> properties;
    std::vector<DesignObject> children;
    int line = 0;
};

struct DesignSyntaxError {
    int line = 0;
    std::string message;
};

using DesignParseResult = std::variant<DesignObject, DesignSyntaxError>;

DesignParseResult ParseDesign(std::string_view text);

}  // namespace core
