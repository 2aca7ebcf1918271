/*
 * Turns the text of a form design into a tree of objects, properties and values, or into a single
 * error with its line. ParseDesign runs a recursive-descent parser: Document reads the root
 * object, Object reads its properties and nested objects, and Value picks a reader by the first
 * character of the value. All of them move one shared position forward through the text, and line
 * counting goes along with skipping white space. The first mistake throws, which unwinds the whole
 * recursion and discards the partial tree, and ParseDesign turns the exception into the returned
 * error.
 */
#include "core/DesignParser.h"

#include <cctype>
#include <limits>
#include <optional>

namespace core {

namespace {

// Deep enough for any real form, shallow enough that a hostile design cannot exhaust the stack.
constexpr int kMaxDepth = 32;

// The cast matters: the character functions of the C library are undefined for negative values,
// which a plain char may hold for bytes from 0x80 up.
bool IsIdentStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Ignores case, so that 'END' closes an object as 'end' does.
bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Example: 0x20AC takes the three-byte branch and gives E2 82 AC. The caller keeps `code` at
// 0x10FFFF or below, so four bytes are enough.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Carries the error from any depth of the recursion to ParseDesign, and never leaves it.
struct SyntaxFailure {
    DesignSyntaxError error;
};

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    DesignObject Document() {
        DesignObject root = Object(0);
        SkipSpace();
        if (pos_ < text_.size()) Fail("end of the design expected after the last 'end'");
        return root;
    }

private:
    // Reports the line reached so far. After a Peek that is the line of the next token, so a
    // missing ':' at a line's end may be reported further down.
    [[noreturn]] void Fail(std::string message) const {
        throw SyntaxFailure{{line_, std::move(message)}};
    }

    // The one place that counts lines. No other method may step over a '\n', or later line numbers
    // would be too low.
    void SkipSpace() {
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (c == '\n') ++line_;
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') break;
            ++pos_;
        }
    }

    bool AtEnd() {
        SkipSpace();
        return pos_ >= text_.size();
    }

    // Skips white space first and so may move `pos_` and `line_`; NextChar looks at the very next
    // character and moves nothing.
    char Peek() { return AtEnd() ? '\0' : text_[pos_]; }
    char NextChar() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

    void Expect(char c) {
        if (Peek() != c) Fail(std::string("'") + c + "' expected");
        ++pos_;
    }

    std::string Identifier(const char* what) {
        if (!IsIdentStart(Peek())) Fail(std::string(what) + " expected");
        std::size_t start = pos_;
        while (pos_ < text_.size() && IsIdentChar(text_[pos_])) ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }

    // A name with dots, as in Items.Strings.
    std::string QualifiedName() {
        std::string name = Identifier("property name");
        while (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            name += '.';
            // Checked here because Identifier would skip white space first and accept 'Font.
            // Height'.
            if (pos_ >= text_.size() || !IsIdentStart(text_[pos_])) Fail("property name expected");
            name += Identifier("property name");
        }
        return name;
    }

    // Compares the whole word ahead without consuming it: 'endpoint' is not 'end'. A caller that
    // accepts the word reads it with Identifier.
    bool NextWordIs(std::string_view word) {
        SkipSpace();
        std::size_t end = pos_;
        while (end < text_.size() && IsIdentChar(text_[end])) ++end;
        return SameWord(text_.substr(pos_, end - pos_), word);
    }

    DesignObject Object(int depth) {
        // Objects and lists draw on the same depth: a list inside an object at depth 5 starts at
        // 5, and its items are read at 6.
        if (depth >= kMaxDepth) Fail("objects nested too deeply");
        if (!NextWordIs("object")) Fail("'object' expected");
        DesignObject object;
        object.line = line_;
        Identifier("object");
        object.name = Identifier("component name");
        Expect(':');
        object.className = Identifier("class name");
        for (;;) {
            if (AtEnd()) Fail("'end' expected before the end of the design");
            if (NextWordIs("end")) {
                Identifier("end");
                return object;
            }
            if (NextWordIs("object")) {
                object.children.push_back(Object(depth + 1));
                continue;
            }
            object.properties.push_back(Property(depth));
        }
    }

    DesignProperty Property(int depth) {
        DesignProperty property;
        // Object has already skipped to the name, so this is the name's own line.
        property.line = line_;
        property.name = QualifiedName();
        Expect('=');
        property.value = Value(depth);
        return property;
    }

    DesignValue Value(int depth) {
        if (depth >= kMaxDepth) Fail("values nested too deeply");
        DesignValue value;
        // The white space goes first, so that a value starting on a later line than its '=' gets
        // its own line.
        value.line = (SkipSpace(), line_);
        char c = Peek();
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
            value.kind = DesignValue::Kind::Integer;
            value.integer = Integer();
        } else if (c == '\'' || c == '#') {
            value.kind = DesignValue::Kind::Text;
            value.text = String();
        } else if (c == '[') {
            value.kind = DesignValue::Kind::Set;
            value.names = Set();
        } else if (c == '(') {
            value.kind = DesignValue::Kind::List;
            ++pos_;
            // Items are separated by white space alone, without commas, and '()' is an empty list.
            while (Peek() != ')') {
                if (AtEnd()) Fail("')' expected");
                value.items.push_back(Value(depth + 1));
            }
            ++pos_;
        } else if (IsIdentStart(c)) {
            value.kind = DesignValue::Kind::Identifier;
            value.text = QualifiedName();
        } else {
            Fail("property value expected");
        }
        return value;
    }

    std::int64_t Integer() {
        bool negative = Peek() == '-';
        if (negative) ++pos_;
        if (pos_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[pos_])))
            Fail("number expected");
        std::int64_t value = 0;
        // 2^31, one more than the largest positive value: the digits are gathered without their
        // sign, and -2147483648 is valid while 2147483648 is not. Checking after each digit keeps
        // `value` far from overflowing 64 bits.
        constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max() + std::int64_t{1};
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            value = value * 10 + (text_[pos_++] - '0');
            if (value > kLimit) Fail("number out of range");
        }
        // Rejects '12ab' instead of reading 12 and then a property named 'ab'.
        if (pos_ < text_.size() && IsIdentChar(text_[pos_])) Fail("invalid number");
        if (!negative && value == kLimit) Fail("number out of range");
        return negative ? -value : value;
    }

    // Quoted runs and #code characters, joined directly or with '+' across lines.
    std::string String() {
        std::string out;
        for (;;) {
            if (NextChar() == '\'')
                QuotedRun(out);
            else
                CharacterCode(out);
            // Only pieces that touch are joined without '+': 'a'#39 is one string, while 'a' 'b'
            // in a list are two items.
            if (NextChar() == '\'' || NextChar() == '#') continue;
            if (Peek() != '+') return out;
            ++pos_;
            if (Peek() != '\'' && Peek() != '#') Fail("string expected after '+'");
        }
    }

    void CharacterCode(std::string& out) {
        // Steps over the '#', which the caller has already seen; QuotedRun and Set skip their
        // opening character the same way.
        ++pos_;
        std::int64_t code = 0;
        std::size_t start = pos_;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            code = code * 10 + (text_[pos_++] - '0');
            if (code > 0x10FFFF) Fail("character code out of range");
        }
        if (pos_ == start) Fail("character code expected after '#'");
        AppendUtf8(out, static_cast<std::uint32_t>(code));
    }

    void QuotedRun(std::string& out) {
        ++pos_;
        for (;;) {
            // A string ends on its own line; longer text continues with '+'.
            if (pos_ >= text_.size() || text_[pos_] == '\n') Fail("unterminated string");
            char c = text_[pos_++];
            if (c != '\'') {
                // A doubled quote stands for one: 'It''s' gives It's.
                out += c;
            } else if (pos_ < text_.size() && text_[pos_] == '\'') {
                out += '\'';
                ++pos_;
            } else {
                return;
            }
        }
    }

    std::vector<std::string> Set() {
        std::vector<std::string> names;
        ++pos_;
        if (Peek() == ']') {
            ++pos_;
            return names;
        }
        for (;;) {
            // A name must follow each comma, so '[akLeft,]' fails.
            names.push_back(Identifier("set member"));
            if (Peek() == ']') {
                ++pos_;
                return names;
            }
            Expect(',');
        }
    }

    // Not owned: the text must outlive the parser. The tree holds copies, so it does not depend on
    // the text afterwards.
    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace

DesignParseResult ParseDesign(std::string_view text) {
    try {
        return Parser(text).Document();
    } catch (SyntaxFailure& failure) {
        // Caught by non-const reference so that the message can be moved out. Other exceptions,
        // such as std::bad_alloc, pass through to the caller.
        return std::move(failure.error);
    }
}

}  // namespace core
