// The kit parameters' option parsers on any text: the input up to its first line break is "options", the
// rest (when there is a line break) "optionNames". Beyond not crashing or leaking: the pairing parsers
// succeed unless a text does not fit its buffer, never hold more options than there are values or names,
// and every description stays terminated within its 64 characters, holding no ',' except in the last
// option; the data-input parser holds at most one stream id per piece.
#include "RoTestAssembly.h"

#include <RoRer/Tools/RoExtParam.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace
{
void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

kAssembly sharedAssembly = kNULL;

kSize Pieces(const std::string& text)
{
    return (kSize)std::count(text.begin(), text.end(), ',') + 1;
}

template <class Option>
void CheckPairs(kStatus (*parse)(kXml, kXmlItem, kArrayList), kType type, kXml xml, kXmlItem item,
                const std::string& values, const std::string& names, bool hasNames)
{
    kArrayList list = kNULL;
    Require(kArrayList_Construct(&list, type, 0, kNULL) == kOK);
    const kStatus status = parse(xml, item, list);
    const bool fits = values.size() < 16384 && names.size() < 16384;

    Require(fits ? status == kOK : status == kERROR_INCOMPLETE);
    const kSize count = kArrayList_Count(list);
    Require(count <= Pieces(values) && count <= (hasNames ? Pieces(names) : 1));
    for (kSize i = 0; i < count; ++i)
    {
        const Option* option = kArrayList_AtT(list, i, Option);
        Require(memchr(option->description, '\0', sizeof(option->description)) != nullptr);
        Require(i + 1 == count || strchr(option->description, ',') == nullptr);
    }
    kObject_Destroy(list);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<RoTestAssembly::TypeEntry> types = {
        {"RoExtParamIntOption", xxRoExtParamIntOption_Register},
        {"RoExtParamFloatOption", xxRoExtParamFloatOption_Register}};
    static kAssembly assembly = kNULL;
    if (!assembly)
        Require(RoTestAssembly::ConstructShared(&assembly, &sharedAssembly, "RoExtParamOptionsFuzz",
                                                RoTestAssembly::Construct, types) == kOK);

    std::string input(reinterpret_cast<const char*>(data), size);
    input.erase(std::remove(input.begin(), input.end(), '\0'), input.end());
    const size_t lineBreak = input.find('\n');
    const bool hasNames = lineBreak != std::string::npos;
    const std::string values = input.substr(0, lineBreak);
    const std::string names = hasNames ? input.substr(lineBreak + 1) : "";

    kXml xml = kNULL;
    kXmlItem item = kNULL;
    Require(kXml_Construct(&xml, kNULL) == kOK);
    Require(kXml_AddItem(xml, kNULL, "P", &item) == kOK);
    Require(kXml_SetAttrText(xml, item, "options", values.c_str()) == kOK);
    if (hasNames)
        Require(kXml_SetAttrText(xml, item, "optionNames", names.c_str()) == kOK);

    CheckPairs<RoExtParamIntOption>(RoExtParamInt_ParseList, kTypeOf(RoExtParamIntOption), xml, item, values, names,
                                    hasNames);
    CheckPairs<RoExtParamFloatOption>(RoExtParamFloat_ParseList, kTypeOf(RoExtParamFloatOption), xml, item, values,
                                      names, hasNames);

    kArrayList ids = kNULL;
    Require(kArrayList_Construct(&ids, kTypeOf(RoDataStreamId), 0, kNULL) == kOK);
    const kStatus status = RoExtParamDataInput_ParseList(xml, item, ids);
    Require(values.size() < 16384 ? status == kOK : status == kERROR_INCOMPLETE);
    Require(kArrayList_Count(ids) <= Pieces(values));

    kObject_Destroy(ids);
    kObject_Destroy(xml);
    return 0;
}
