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
        Check(value);
    }
    Value(Value&& other) noexcept = default;

    using Model::Property<T>::operator=;

    // Assignment goes through here. Value<std::string> refuses a text XML cannot hold, here and in its
    // constructor, as in Parse.
    Model::Property<T>& Set(const T& newValue) override
    {
        Check(newValue);
        return Model::Property<T>::Set(newValue);
    }

    std::string Format() const override;
    void Parse(const std::string& text) override;

private:
    // What a value must be before it is stored: anything, except for texts (specialized below).
    static void Check(const T&)
    {
    }
};

// The text the platform formatter writes with 10 significant digits (xkStrFormat64f into 32 characters).
template <>
RoApiExport std::string Value<double>::Format() const;
template <>
RoApiExport std::string Value<std::string>::Format() const;
// A text that is not UTF-8 or holds NUL or a control character XML forbids (all but tab, line feed and carriage
// return) throws Ro::Exception(kERROR_PARAMETER), the value unchanged. Otherwise a different text is stored,
// marks the dependents and sets `changed` and `valueUpdated`; the same text changes nothing.
template <>
RoApiExport void Value<std::string>::Parse(const std::string& text);
template <>
RoApiExport void Value<std::string>::Check(const std::string& text);

extern template class Value<std::string>;
} // namespace Ro::Configuration

#endif
