// A leaf holding a typed value. The library gives the text forms of Value<std::string> (both ways) and
// Value<double> (Format only); a client that uses another type, or parses doubles, defines the missing
// members as explicit specializations.
#ifndef RO_API_CONFIGURATION_VALUE_H
#define RO_API_CONFIGURATION_VALUE_H

#include <RoApi/Configuration/ValueBase.h>
#include <RoApi/Model/Property.h>

namespace Ro::Configuration
{
template <typename T>
class RoApiExport Value : public ValueBase, public Model::Property<T>
{
public:
    Value() = default;
    explicit Value(const std::string& name, const T& value = T()) : ValueBase(name), Model::Property<T>(value)
    {
    }
    Value(Value&& other) noexcept = default;

    using Model::Property<T>::operator=;

    std::string Format() const override;
    void Parse(const std::string& text) override;
};

// The text the platform formatter writes with 10 significant digits (xkStrFormat64f into 32 characters).
template <>
RoApiExport std::string Value<double>::Format() const;
template <>
RoApiExport std::string Value<std::string>::Format() const;
// A different text is stored, marks the dependents and sets `changed` and `valueUpdated`; the same text
// changes nothing.
template <>
RoApiExport void Value<std::string>::Parse(const std::string& text);

extern template class Value<std::string>;
} // namespace Ro::Configuration

#endif
