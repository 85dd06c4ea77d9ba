// An attribute holding a typed value; assigning it marks it for writing and tells its owner and whatever is
// computed from it.
#ifndef RO_API_CONFIGURATION_VALUE_ATTRIBUTE_H
#define RO_API_CONFIGURATION_VALUE_ATTRIBUTE_H

#include <RoApi/Configuration/Attribute.h>
#include <RoApi/Model/Property.h>

#include <locale>
#include <sstream>

namespace Ro::Configuration
{
/*
 * Format and Parse use the standard text streams in the C locale (an int as plain decimal digits; a text that
 * starts with no number parses as 0); the text form is the text itself. Parse stores the value and marks
 * the dependents dirty every time (a text only when it differs); it neither marks the attribute pending nor
 * tells the owner nor calls the callback. A text attribute refuses, in its constructor, Parse, assignment and
 * Set, a text that is not UTF-8 or holds NUL or a control character XML forbids: Ro::Exception(kERROR_PARAMETER),
 * unchanged.
 */
template <typename T>
class RoApiExport ValueAttribute : public Attribute, public Model::Property<T>
{
public:
    ValueAttribute() = default;
    explicit ValueAttribute(const std::string& name, const T& value = T())
        : Attribute(name), Model::Property<T>(value)
    {
        Check(value);
    }
    ValueAttribute(ValueAttribute&& other) noexcept = default;

    // Pending, stored, dependents marked, owner told, then the update callback when one is bound.
    ValueAttribute& operator=(const T& newValue) override
    {
        Check(newValue);
        pending = true;
        this->value = newValue;
        this->PropagateDirty();
        NotifyParent();
        if (updateCallback)
            updateCallback();
        return *this;
    }

    Model::Property<T>& Set(const T& newValue) override
    {
        Check(newValue);
        return Model::Property<T>::Set(newValue);
    }

    std::string Format() const override
    {
        std::ostringstream text;
        text.imbue(std::locale::classic());
        text << this->value;
        return text.str();
    }

    void Parse(const std::string& text) override
    {
        std::istringstream input(text);
        input.imbue(std::locale::classic());
        input >> this->value;
        this->PropagateDirty();
    }

private:
    // What a value must be before it is stored: anything, except for texts (specialized below).
    static void Check(const T&)
    {
    }
};

template <>
RoApiExport void ValueAttribute<std::string>::Check(const std::string& text);

template <>
RoApiExport std::string ValueAttribute<std::string>::Format() const;
template <>
RoApiExport void ValueAttribute<std::string>::Parse(const std::string& text);

extern template class ValueAttribute<int>;
extern template class ValueAttribute<double>;
extern template class ValueAttribute<std::string>;
} // namespace Ro::Configuration

#endif
