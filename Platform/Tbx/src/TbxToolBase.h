// Helpers shared by the sources of the kit.
#ifndef TBX_TOOL_BASE_H
#define TBX_TOOL_BASE_H

#include <TbxKit/Kit.h>

#include <string>
#include <vector>

namespace TbxKit
{
// Registration of TbxTool with its 28 slots.
kStatus RegisterTbxTool(kAssembly assembly, const kChar* name);

// A text argument as a string; null is the empty text.
inline std::string TextOf(const kChar* text)
{
    return text ? std::string(text) : std::string();
}

// Output index space of a configuration: measurements, then features, then data outputs.
struct OutputLayout
{
    kSize measurements = 0;
    kSize features = 0;
    kSize dataOutputs = 0;

    kSize FirstDataOutput() const { return measurements + features; }
    kSize Total() const { return measurements + features + dataOutputs; }
};

inline OutputLayout LayoutOf(const ToolCfgModel& config)
{
    return {config.measurements.size(), config.features.size(), config.dataOutputs.size()};
}

// Appends a new item to a list of a description or configuration and hands out its handle (the list
// keeps it).
template <class ItemModel, class Fill>
kStatus AppendItem(std::vector<Ref>& list, kObject* out, Fill&& fill)
{
    kObject item = kNULL;

    kCheck(Create<ItemModel>(&item, kNULL));
    Ref held(item);
    fill(ModelOf<ItemModel>(item));
    list.push_back(std::move(held));

    if (out)
        *out = item;
    return kOK;
}

// The model of a tool's configuration; null when the tool has none.
ToolCfgModel* ConfigOf(TbxTool tool);

// The model of a frame input; null for a null input.
ToolInputModel* InputOf(TbxToolInput input);

// Reads a default or a value given through a pointer, by parameter kind.
void ReadParamValue(TbxParamKind kind, const void* source, ParamValue& value);

// Whether the parameter kind is one the kit knows.
bool IsParamKind(TbxParamKind kind);

// Feature type of a feature data type (513 to 516); -1 for other types.
TbxFeatureType FeatureTypeOf(TbxDataType type);
} // namespace TbxKit

#endif
