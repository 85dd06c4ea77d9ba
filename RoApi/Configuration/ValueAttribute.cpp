/*
 * Supplies the members that text attributes specialize, and instantiates the attribute types the
 * library offers.
 */
#include <RoApi/Configuration/ValueAttribute.h>
#include <RoApi/Configuration/XmlName.h>

namespace Ro::Configuration
{
template <>
std::string ValueAttribute<std::string>::Format() const
{
    return value;
}

template <>
void ValueAttribute<std::string>::Check(const std::string& text)
{
    CheckXmlText(text);
}

template <>
void ValueAttribute<std::string>::Parse(const std::string& text)
{
    Check(text);
    if (text == value)
        return;
    value = text;
    PropagateDirty();
}

// The header declares these three extern, so code that includes it relies on the instantiations
// here.
template class ValueAttribute<int>;
template class ValueAttribute<double>;
template class ValueAttribute<std::string>;
} // namespace Ro::Configuration
