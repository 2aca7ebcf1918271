/*
 * Finds a form's stored design by class name, parses it and builds the form from it. One
 * DesignValueReader and one ObjectReader serve the whole read: the root's properties go to the
 * form first, then each child is checked, made by its registered factory, named, placed and given
 * its properties. A failure throws at once, and what was set or made before it stays with the
 * form.
 */
#include "components/FormReader.h"

#include <algorithm>
#include <cctype>

#include "components/ComponentClasses.h"
#include "components/Control.h"
#include "design/DesignValueReader.h"
#include "design/PropertyTable.h"
#include "design/Resources.h"

namespace {

String Upper(String text) {
    // The lambda takes unsigned char because toupper is undefined for a negative char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Reads one object's properties, saying where a failure stood.
class ObjectReader {
public:
    // Both arguments are kept by reference, so they must outlive the reader.
    ObjectReader(const String& resource, const DesignValueReader& values)
        : resource_(resource), values_(values) {}

    void Properties(TPersistent& target, const core::DesignObject& object) {
        const PropertyTable& table = target.StoredProperties();
        for (const core::DesignProperty& property : object.properties) {
            try {
                const StoredProperty* stored = table.Find(property.name);
                if (!stored) throw EReadError("Property " + property.name + " does not exist");
                stored->Read(target, property.value, values_);
            } catch (const EReadError& e) {
                // Only EReadError is caught, to be thrown again with the object, property and line
                // added; other exceptions pass through as they are.
                Fail(object.name + "." + property.name, property.line, e.Message);
            }
        }
    }

    [[noreturn]] void Fail(const String& what, int line, const String& why) const {
        throw EReadError("Error reading " + what + " at line " + std::to_string(line) +
                         " of the stored design " + resource_ + ": " + why);
    }

private:
    const String& resource_;
    const DesignValueReader& values_;
};

}  // namespace

void ReadFormDesign(TWinControl& form, const char* className, const TPublishedMethods& methods) {
    const String resource = Upper(className);
    const Resource* stored = FindResource(resource);
    if (!stored) throw EResNotFound(resource);

    core::DesignParseResult parsed = core::ParseDesign(stored->Data);
    if (auto* error = std::get_if<core::DesignSyntaxError>(&parsed))
        throw EReadError("Error reading the stored design " + resource + " at line " +
                         std::to_string(error->line) + ": " + error->message);
    // A reference into `parsed`, which must therefore live until the last child is read.
    const core::DesignObject& root = std::get<core::DesignObject>(parsed);

    DesignValueReader values(&form, methods);
    ObjectReader reader(resource, values);
    // Compared with the class name as given, not with the capitals used to find the resource.
    if (root.className != className)
        reader.Fail(root.name, root.line, "Class " + root.className + " is not " + className);
    form.Name = root.name;
    reader.Properties(form, root);

    for (const core::DesignObject& child : root.children) {
        ComponentFactory factory = FindComponentClass(child.className);
        if (!factory)
            reader.Fail(child.name, child.line, "Class " + child.className + " not found");
        // These checks come before the factory runs, so a refused child is never made.
        if (form.FindComponent(child.name))
            reader.Fail(child.name, child.line,
                        "A component named " + child.name + " already exists");
        // Only the form holds components: a nested one is refused, at the line of the first nested
        // object.
        if (!child.children.empty())
            reader.Fail(child.name, child.children.front().line,
                        child.className + " cannot hold other components");
        TComponent* component = factory(&form);
        component->Name = child.name;
        // A component that is no TControl, such as a TTimer, gets an owner but no parent. The
        // parent is set before the properties, so they are read into a control already on the
        // form.
        if (auto* control = dynamic_cast<TControl*>(component)) control->SetParent(&form);
        reader.Properties(*component, child);
    }
}
