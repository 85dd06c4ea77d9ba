// Parameter values as text.
#include "ParamText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace TbxHost
{
namespace
{
// Shortest text that reads back as the same double, independent of the locale: 0.1 gives "0.1".
// Such text is at most 24 characters long, so the buffer is large enough and the result code needs
// no check.
std::string Number(k64f value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

// Comma-separated without spaces, the form ParseList reads: {1, 2.5} gives "1,2.5". Number never
// returns an empty string, so an empty text means that no value has been added yet.
std::string Join(std::initializer_list<k64f> values)
{
    std::string text;

    for (k64f value : values)
        text += (text.empty() ? "" : ",") + Number(value);
    return text;
}

// Succeeds when the whole text is one decimal number that fits. Leading blanks and a plus sign are
// refused. On "12abc" it returns false but has already stored 12, so callers must not use value
// after a failure.
bool ParseInt(const std::string& text, k32s& value)
{
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// Same rule as ParseInt, and in addition "inf" and "nan", which from_chars accepts, are refused.
bool ParseFloat(const std::string& text, k64f& value)
{
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

// Each part between commas must be a number, so "1,,2" and "1, 2" fail. An empty text succeeds
// with an empty list; the callers check how many values came out.
bool ParseList(const std::string& text, std::vector<k64f>& values)
{
    std::stringstream stream(text);
    std::string part;

    values.clear();
    while (std::getline(stream, part, ','))
    {
        k64f value = 0;
        if (!ParseFloat(part, value))
            return false;
        values.push_back(value);
    }
    return true;
}

// The words are compared exactly, so "True" is not accepted. On failure value is unchanged.
bool ParseBool(const std::string& text, k32s& value)
{
    for (const char* on : {"1", "true", "on", "yes"})
    {
        if (text == on)
            return (value = 1), true;
    }
    for (const char* off : {"0", "false", "off", "no"})
    {
        if (text == off)
            return (value = 0), true;
    }
    return false;
}

// A number wins over a label: the text "2" means the value 2, even if some option is labelled "2".
// Labels are compared only for text that is not an integer, and a matching label returns at once,
// since its value is an option by definition.
bool ParseInteger(const TbxKit::ParamInfoModel& info, const std::string& text, k32s& value, std::string& error,
                  bool checked)
{
    bool parsed = ParseInt(text, value);

    for (const TbxKit::ParamOption& option : info.options)
    {
        if (!parsed && option.label == text)
            return (value = option.value), true;
    }
    if (!parsed)
        return (error = "'" + text + "' is not an integer" + (info.options.empty() ? "" : " or an option")), false;

    // Unchecked text needs just the right form; ApplyStoredConfig uses this to accept stored
    // values that the present limits or options would refuse.
    if (!checked)
        return true;
    // Where there are options they decide alone, and the minimum and maximum are not looked at.
    if (!info.options.empty())
    {
        for (const TbxKit::ParamOption& option : info.options)
        {
            if (option.value == value)
                return true;
        }
        return (error = text + " is not one of the options"), false;
    }
    // Each limit counts only if its flag is set, and the limits themselves are allowed: with a
    // range of 0 to 10, both 0 and 10 pass.
    if ((info.hasMinInt && value < info.minInt) || (info.hasMaxInt && value > info.maxInt))
        return (error = text + " is outside the limits"), false;
    return true;
}
} // namespace

// Writes text that ParseParamValue can read back for the same kind. Regions are joined in the
// order in which the parser takes them apart, so the two functions have to change together.
std::string FormatParamValue(TbxParamKind kind, const TbxKit::ParamValue& value)
{
    switch (kind)
    {
    case TBX_PARAM_KIND_FLOAT:
        return Number(value.floatValue);
    case TBX_PARAM_KIND_STRING:
        return value.text;
    case TBX_PARAM_KIND_PROFILE_REGION:
    {
        const TbxProfileRegion64f& r = value.profileRegion;
        return Join({r.x, r.z, r.width, r.height});
    }
    case TBX_PARAM_KIND_SURFACE_REGION:
    {
        const TbxRegion3d64f& r = value.surfaceRegion;
        return Join({r.x, r.y, r.z, r.width, r.length, r.height, r.zAngle});
    }
    case TBX_PARAM_KIND_SURFACE_REGION_2D:
    {
        const TbxRegion2d64f& r = value.surfaceRegion2d;
        return Join({r.x, r.y, r.width, r.length});
    }
    // Integers, booleans and feature inputs keep their value in intValue. A boolean comes out as
    // "0" or "1", which ParseBool accepts.
    default:
        return std::to_string(value.intValue);
    }
}

bool ParseParamValue(const TbxKit::ParamInfoModel& info, const std::string& text, TbxKit::ParamValue& value,
                     std::string& error, bool checked)
{
    std::vector<k64f> list;

    switch (info.kind)
    {
    case TBX_PARAM_KIND_INT:
        return ParseInteger(info, text, value.intValue, error, checked);
    case TBX_PARAM_KIND_GEOMETRIC_FEATURE:
        // The index -1 is accepted, lower ones are refused. This check does not depend on checked.
        if (!ParseInt(text, value.intValue) || value.intValue < -1)
            return (error = "a feature input takes a feature index or -1"), false;
        return true;
    case TBX_PARAM_KIND_BOOL:
        if (!ParseBool(text, value.intValue))
            return (error = "'" + text + "' is not a boolean"), false;
        return true;
    case TBX_PARAM_KIND_FLOAT:
        if (!ParseFloat(text, value.floatValue))
            return (error = "'" + text + "' is not a number"), false;
        if (checked && ((info.hasMinFloat && value.floatValue < info.minFloat) ||
                        (info.hasMaxFloat && value.floatValue > info.maxFloat)))
            return (error = text + " is outside the limits"), false;
        return true;
    case TBX_PARAM_KIND_STRING:
        value.text = text;
        return true;
    case TBX_PARAM_KIND_PROFILE_REGION:
        if (!ParseList(text, list) || list.size() != 4)
            return (error = "a profile region is x,z,width,height"), false;
        value.profileRegion = {list[0], list[1], list[2], list[3]};
        return true;
    case TBX_PARAM_KIND_SURFACE_REGION:
        if (!ParseList(text, list) || (list.size() != 6 && list.size() != 7))
            return (error = "a surface region is x,y,z,width,length,height[,zAngle]"), false;
        // The angle may be left out and is then 0: "0,0,0,10,20,5" and "0,0,0,10,20,5,0" give the
        // same region. FormatParamValue writes seven values.
        value.surfaceRegion = {list[0], list[1], list[2], list[3], list[4], list[5], list.size() == 7 ? list[6] : 0};
        return true;
    case TBX_PARAM_KIND_SURFACE_REGION_2D:
        if (!ParseList(text, list) || list.size() != 4)
            return (error = "a surface region is x,y,width,length"), false;
        value.surfaceRegion2d = {list[0], list[1], list[2], list[3]};
        return true;
    }
    return (error = "unknown parameter kind"), false;
}
} // namespace TbxHost
