/*
 * Builds a form from its stored design. ReadFormDesign finds and parses the resource, creates the
 * components and passes each object to ObjectReader, which offers its properties one by one to the
 * target's ReadProperty. That method calls back into DesignReader to convert the value, or to bind
 * an event to a published method of the form. A value that does not fit raises EReadError, to
 * which ObjectReader adds the object, property and line.
 */
#include "DesignReader.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

#include "Button.h"
#include "Form.h"
#include "Image.h"
#include "RadioGroup.h"
#include "Resources.h"
#include "Timer.h"

namespace {

[[noreturn]] void Invalid() {
    throw EReadError("Invalid property value");
}

bool Is(const DesignValue& value, DesignValue::Kind kind) {
    return value.kind == kind;
}

using Factory = std::function<TComponent*(TComponent* owner)>;

// A component class can appear in a stored design only if it has an entry here; the names are
// matched with their case.
const std::map<String, Factory>& ComponentClasses() {
    static const std::map<String, Factory> classes = {
        {"TImage", [](TComponent* owner) { return new TImage(owner); }},
        {"TButton", [](TComponent* owner) { return new TButton(owner); }},
        {"TRadioGroup", [](TComponent* owner) { return new TRadioGroup(owner); }},
        {"TTimer", [](TComponent* owner) { return new TTimer(owner); }},
    };
    return classes;
}

String Upper(String text) {
    // The lambda takes an unsigned char because toupper is undefined for negative values other
    // than EOF, which a plain char may hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Reads one object's properties, saying where a failure stood.
class ObjectReader {
public:
    ObjectReader(const String& resource, DesignReader& values)
        : resource_(resource), values_(values) {}

    void Properties(TPersistent& target, const DesignObject& object) {
        for (const DesignProperty& property : object.properties) {
            try {
                if (!target.ReadProperty(property, values_))
                    throw EReadError("Property " + property.name + " does not exist");
            } catch (const EReadError& e) {
                Fail(object.name + "." + property.name, property.line, e.Message);
            }
        }
    }

    [[noreturn]] void Fail(const String& what, int line, const String& why) const {
        throw EReadError("Error reading " + what + " at line " + std::to_string(line) +
                         " of the stored design " + resource_ + ": " + why);
    }

private:
    // Both are references, so the name and the values must outlive the reader, as the locals of
    // ReadFormDesign do.
    const String& resource_;
    DesignReader& values_;
};

}  // namespace

std::int32_t DesignReader::Integer(const DesignValue& value) const {
    if (!Is(value, DesignValue::Kind::Integer)) Invalid();
    return static_cast<std::int32_t>(value.integer);
}

bool DesignReader::Boolean(const DesignValue& value) const {
    // The words are matched to the letter: true in lower case is refused.
    if (Is(value, DesignValue::Kind::Identifier)) {
        if (value.text == "True") return true;
        if (value.text == "False") return false;
    }
    Invalid();
}

String DesignReader::Text(const DesignValue& value) const {
    if (!Is(value, DesignValue::Kind::Text)) Invalid();
    return value.text;
}

TColor DesignReader::Color(const DesignValue& value) const {
    static const std::map<String, TColor> names = {
        {"clBlack", clBlack}, {"clBlue", clBlue},       {"clGreen", clGreen},
        {"clWhite", clWhite}, {"clBtnFace", clBtnFace}, {"clWindowText", clWindowText},
    };
    if (Is(value, DesignValue::Kind::Integer)) return static_cast<TColor>(value.integer);
    // A name that is not in the table falls through to Invalid, as does a value of another kind.
    if (Is(value, DesignValue::Kind::Identifier))
        if (auto it = names.find(value.text); it != names.end()) return it->second;
    Invalid();
}

TAnchors DesignReader::Anchors(const DesignValue& value) const {
    static const std::map<String, TAnchorKind> kinds = {
        {"akLeft", akLeft}, {"akTop", akTop}, {"akRight", akRight}, {"akBottom", akBottom}};
    if (!Is(value, DesignValue::Kind::Set)) Invalid();
    TAnchors anchors = 0;
    for (const String& name : value.names) {
        auto it = kinds.find(name);
        if (it == kinds.end()) Invalid();
        // Names are joined by OR, so their order does not matter and a repeated name changes
        // nothing. An empty set gives 0.
        anchors |= it->second;
    }
    return anchors;
}

std::vector<String> DesignReader::Strings(const DesignValue& value) const {
    if (!Is(value, DesignValue::Kind::List)) Invalid();
    std::vector<String> strings;
    // A single item that is not text makes the whole list fail.
    for (const DesignValue& item : value.items) strings.push_back(Text(item));
    return strings;
}

std::pair<std::int32_t, std::int32_t> DesignReader::Pair(const DesignValue& value) const {
    // The count is checked before the items are indexed; a list of one or three is refused.
    if (!Is(value, DesignValue::Kind::List) || value.items.size() != 2) Invalid();
    return {Integer(value.items[0]), Integer(value.items[1])};
}

String DesignReader::Identifier(const DesignValue& value,
                                std::initializer_list<std::string_view> allowed) const {
    if (Is(value, DesignValue::Kind::Identifier) &&
        std::find(allowed.begin(), allowed.end(), value.text) != allowed.end())
        return value.text;
    Invalid();
}

void DesignReader::EmptySet(const DesignValue& value) const {
    if (!Is(value, DesignValue::Kind::Set) || !value.names.empty()) Invalid();
}

// The result points into methods_ and is good only as long as that list. Whether the method's
// signature suits the event is checked by Event, from the type the variant holds.
const TPublishedMethod::Binder* DesignReader::FindMethod(const DesignValue& value) const {
    if (!Is(value, DesignValue::Kind::Identifier)) Invalid();
    for (const TPublishedMethod& method : methods_)
        if (value.text == method.Name) return &method.Bind;
    throw EReadError("Method " + value.text + " does not exist");
}

void ReadFormDesign(TCustomForm& form, const char* className, const TPublishedMethods& methods) {
    const String resource = Upper(className);
    const Resource* stored = FindResource(resource);
    if (!stored) throw EResNotFound(resource);

    DesignParseResult parsed = ParseDesign(stored->Data);
    if (auto* error = std::get_if<DesignSyntaxError>(&parsed))
        throw EReadError("Error reading the stored design " + resource + " at line " +
                         std::to_string(error->line) + ": " + error->message);
    // Refers into parsed, which must therefore stay alive until the last child is read.
    const DesignObject& root = std::get<DesignObject>(parsed);

    DesignReader values(&form, methods);
    ObjectReader reader(resource, values);
    // The resource was looked up in capitals, but the class must match as written: for TForm1 the
    // resource is TFORM1, while a root of class TFORM1 is refused.
    if (root.className != className)
        reader.Fail(root.name, root.line, "Class " + root.className + " is not " + className);
    form.Name = root.name;
    reader.Properties(form, root);

    for (const DesignObject& child : root.children) {
        auto factory = ComponentClasses().find(child.className);
        if (factory == ComponentClasses().end())
            reader.Fail(child.name, child.line, "Class " + child.className + " not found");
        // Only the form and its earlier children are in place by now, so of two components with
        // the same name the second is the one reported.
        if (form.FindComponent(child.name))
            reader.Fail(child.name, child.line,
                        "A component named " + child.name + " already exists");
        if (!child.children.empty())
            reader.Fail(child.name, child.children.front().line,
                        child.className + " cannot hold other components");
        // The form owns the component from here on, so if a property throws below, it is still
        // freed with the form.
        TComponent* component = factory->second(&form);
        component->Name = child.name;
        // A component that is not a control gets an owner but no place on the form.
        if (auto* control = dynamic_cast<TControl*>(component)) control->SetParent(&form);
        reader.Properties(*component, child);
    }
    // Reached only when the whole design was read; a failure above leaves without it.
    form.Loaded();
}
