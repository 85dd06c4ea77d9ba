/*
 * Supplies the text forms of double and string values, and the check a text must pass before it is
 * stored.
 */
#include <Basis/Utils/kParse.h>
#include <RoApi/Configuration/Value.h>
#include <RoApi/Configuration/XmlName.h>

namespace Ro::Configuration
{
template <>
std::string Value<double>::Format() const
{
    kChar text[32];

    // Ten significant digits never need more than 17 characters.
    xkStrFormat64f(value, text, sizeof(text), 10, kFALSE);
    return text;
}

template <>
std::string Value<std::string>::Format() const
{
    return value;
}

template <>
void Value<std::string>::Check(const std::string& text)
{
    CheckXmlText(text);
}

template <>
void Value<std::string>::Parse(const std::string& text)
{
    Check(text);
    if (text == value)
        return;
    value = text;
    // The text was stored directly and not through Set, so the dependents have to be marked here.
    PropagateDirty();
    changed = true;
    valueUpdated = true;
}

template class Value<std::string>;
} // namespace Ro::Configuration
