/*
 * Feeds the parser short designs as text and checks both outcomes of its result: a tree of
 * objects, or an error with a line and a message. One broad design covers the tree, with its
 * properties, values of several kinds and a child object. Two tables cover the rest, each run
 * through one test body: broken designs with the line and message they must give, and character
 * codes with the UTF-8 bytes they must become.
 */
#include "core/DesignParser.h"

#include <gtest/gtest.h>
#include "CaseName.h"

using namespace core;

namespace {

using testcase::PrintTo;

// Properties keep their source order, so they are checked by index. Caption is joined from quoted
// pieces, a character code and a piece continued after '+': the doubled quote gives one quote and
// #32 a space. OBJECT and END in capitals check that keywords match whatever their case.
TEST(DesignParserTest, ReadsObjectsPropertiesAndEveryKindOfValue) {
    auto result = ParseDesign(R"(object Form1: TForm1
  Left = -192
  Caption = 'It''s'#32'a'
    + ' form'
  Font.Style = []
  Anchors = [akLeft, akBottom]
  DesignSize = (
    501
    235)
  Items.Strings = (
    '1'
    '2')
  Color = clBtnFace
  OBJECT Child: TImage
  END
end)");
    // std::get throws on the wrong alternative, so the test has to stop here if the design was
    // refused.
    ASSERT_TRUE(std::holds_alternative<DesignObject>(result));
    const auto& form = std::get<DesignObject>(result);
    EXPECT_EQ(form.name, "Form1");
    EXPECT_EQ(form.className, "TForm1");
    // An ASSERT, since the indexing below would run past the end of a shorter list.
    ASSERT_EQ(form.properties.size(), 7u);
    EXPECT_EQ(form.properties[0].value.integer, -192);
    EXPECT_EQ(form.properties[1].value.text, "It's a form");
    EXPECT_EQ(form.properties[2].name, "Font.Style");
    EXPECT_TRUE(form.properties[2].value.names.empty());
    EXPECT_EQ(form.properties[3].value.names, (std::vector<std::string>{"akLeft", "akBottom"}));
    ASSERT_EQ(form.properties[4].value.items.size(), 2u);
    EXPECT_EQ(form.properties[4].value.items[1].integer, 235);
    ASSERT_EQ(form.properties[5].value.items.size(), 2u);
    EXPECT_EQ(form.properties[5].value.items[0].text, "1");
    EXPECT_EQ(form.properties[6].value.kind, DesignValue::Kind::Identifier);
    // Lines count from 1 at the object header and go on through values that span several, which
    // puts Color on 13.
    EXPECT_EQ(form.properties[6].line, 13);
    ASSERT_EQ(form.children.size(), 1u);
    EXPECT_EQ(form.children[0].className, "TImage");
}

struct SyntaxCase {
    const char* name;
    std::string text;
    // Counted from 1. Where the text runs out, it is the line the end lies on: 3 for NoEnd, whose
    // second line closes with a newline.
    int line;
    const char* message;
};

class DesignSyntaxTest : public testing::TestWithParam<SyntaxCase> {};

TEST_P(DesignSyntaxTest, RefusesWithLineAndReason) {
    auto result = ParseDesign(GetParam().text);
    ASSERT_TRUE(std::holds_alternative<DesignSyntaxError>(result));
    const auto& error = std::get<DesignSyntaxError>(result);
    EXPECT_EQ(error.line, GetParam().line);
    EXPECT_EQ(error.message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, DesignSyntaxTest,
    testing::Values(
        SyntaxCase{"Empty", "", 1, "'object' expected"},
        SyntaxCase{"NoColon", "object A TB\nend", 1, "':' expected"},
        SyntaxCase{"NoEnd", "object A: TB\n  X = 1\n", 3,
                   "'end' expected before the end of the design"},
        SyntaxCase{"NoValue", "object A: TB\n  X = ,\nend", 2, "property value expected"},
        SyntaxCase{"OpenString", "object A: TB\n  X = 'abc\nend", 2, "unterminated string"},
        SyntaxCase{"HugeNumber", "object A: TB\n  X = 99999999999\nend", 2, "number out of range"},
        SyntaxCase{"JustPastTheLargestNumber", "object A: TB\n  X = 2147483648\nend", 2,
                   "number out of range"},
        SyntaxCase{"JustPastTheLastCharacterCode", "object A: TB\n  X = #1114112\nend", 2,
                   "character code out of range"},
        SyntaxCase{"OpenSet", "object A: TB\n  X = [a,\nend", 3, "',' expected"},
        SyntaxCase{"OpenList", "object A: TB\n  X = (1 2", 2, "')' expected"},
        SyntaxCase{"TextAfterEnd", "object A: TB\nend\nobject", 3,
                   "end of the design expected after the last 'end'"},
        SyntaxCase{"TooDeep",
                   [] {
                       std::string s;
                       for (int i = 0; i < 100; ++i) s += "object A: TB\n";
                       return s;
                   }(),
                   33, "objects nested too deeply"},
        SyntaxCase{"DeepLists", "object A: TB\n  X = " + std::string(10000, '(') + "\nend", 2,
                   "values nested too deeply"}),
    CaseName());

struct CharacterCase {
    const char* name;
    const char* code;
    std::string utf8;
};

class DesignCharacterTest : public testing::TestWithParam<CharacterCase> {};

TEST_P(DesignCharacterTest, BecomesItsUtf8Bytes) {
    auto result = ParseDesign(std::string("object A: TB\n  X = ") + GetParam().code + "\nend");
    // The message is streamed only when the check fails, so std::get finds an error there and is
    // not reached for a design that parsed.
    ASSERT_TRUE(std::holds_alternative<DesignObject>(result))
        << std::get<DesignSyntaxError>(result).message;
    EXPECT_EQ(std::get<DesignObject>(result).properties.at(0).value.text, GetParam().utf8);
}

// Each side of where the encoding takes another byte, and the last code there is.
INSTANTIATE_TEST_SUITE_P(
    Codes, DesignCharacterTest,
    testing::Values(CharacterCase{"LastOfOneByte", "#127", "\x7F"},
                    CharacterCase{"FirstOfTwoBytes", "#128", "\xC2\x80"},
                    CharacterCase{"LastOfTwoBytes", "#2047", "\xDF\xBF"},
                    CharacterCase{"FirstOfThreeBytes", "#2048", "\xE0\xA0\x80"},
                    CharacterCase{"LastOfThreeBytes", "#65535", "\xEF\xBF\xBF"},
                    CharacterCase{"FirstOfFourBytes", "#65536", "\xF0\x90\x80\x80"},
                    CharacterCase{"LastThereIs", "#1114111", "\xF4\x8F\xBF\xBF"}),
    CaseName());

}  // namespace
