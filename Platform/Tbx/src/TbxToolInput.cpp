// Frame input: the items of the frame's data sources, the anchor and the feature inputs.
#include "TbxToolBase.h"

#include <ZuZazevo/RvProfileMsg.h>
#include <ZuZazevo/RvSurfaceMsg.h>

using namespace TbxKit;

namespace
{
// The accessors below test this result for null before they touch the model, so a handle without
// an item model gives their empty answer instead of a crash.
InputItemModel* ItemOf(TbxInputItem item)
{
    return TBX_MODEL(InputItemModel, item);
}

TbxInputItem ItemAtSource(const ToolInputModel& input, k32s source)
{
    // The sign is tested before the cast because (size_t)-1 would be a huge index. SelectedSources
    // uses -1 for "no second source", and that turns into null here.
    return (source >= 0 && source < (k32s)input.items.size()) ? input.items[(size_t)source].Get() : kNULL;
}

// The items a source option selects: itself for 0 to 3, the pair (0, 1) for 4 and (2, 3) for 5.
std::pair<k32s, k32s> SelectedSources(k32s source)
{
    // Option 4 gives {0, 1}, while a plain option such as 2 gives {2, -1}, which leaves the
    // secondary item null.
    if (source == 4)
        return {0, 1};
    if (source == 5)
        return {2, 3};
    return {source, -1};
}

// The item's surface message, or null when its data is no surface.
RvSurfaceMsg SurfaceOf(TbxInputItem item)
{
    InputItemModel* model = ItemOf(item);
    // The type is tested before the message is handed out as a surface, so the row accessors can
    // call the RvSurfaceMsg functions on the result after a null test alone.
    return (model && kObject_Is(model->message.Get(), xxRvSurfaceMsg_type)) ? model->message.Get() : kNULL;
}

// The item's profile message when its points are of the given type, else null.
RvProfileMsg ProfileOf(TbxInputItem item, kType pointType)
{
    InputItemModel* model = ItemOf(item);
    kObject message = model ? model->message.Get() : kNULL;

    // A k16s point is a single range value, a kPoint16s point carries both coordinates. Because
    // the type is matched here, callers can cast the point array without testing it again.
    return (kObject_Is(message, xxRvProfileMsg_type) && RvProfileMsg_PointType(message) == pointType) ? message : kNULL;
}

// An empty array counts as no array, so callers get null rather than a pointer with no element
// behind it.
kPointer ArrayData(kArray1 array)
{
    return (array && kArray1_Length(array) > 0) ? kArray1_Data(array) : kNULL;
}
} // namespace

namespace TbxKit
{
ToolInputModel* InputOf(TbxToolInput input)
{
    return TBX_MODEL(ToolInputModel, input);
}

// Sets the source option alone; items, anchor and features stay as the model is created.
kStatus NewToolInput(k32s source, TbxToolInput* input)
{
    kCheck(Create<ToolInputModel>(input, kNULL));
    ModelOf<ToolInputModel>(*input).source = source;
    return kOK;
}

kStatus NewInputItem(const DataInfoModel& info, TbxInputItem* item)
{
    kObject created = kNULL;
    kObject dataInfo = kNULL;

    kCheck(Create<InputItemModel>(&created, kNULL));
    // From here held owns the item: if the data info cannot be created, the early return releases
    // the item and *item stays unwritten.
    Ref held(created);
    kCheck(Create<DataInfoModel>(&dataInfo, kNULL, info));
    ModelOf<InputItemModel>(created).info.Reset(dataInfo);

    *item = held.Release();
    return kOK;
}
} // namespace TbxKit

TbxInputItem TbxToolInput_Find(TbxToolInput input, k32s source)
{
    ToolInputModel* model = InputOf(input);
    return model ? ItemAtSource(*model, source) : kNULL;
}

TbxInputItem TbxToolInput_Selected(TbxToolInput input)
{
    ToolInputModel* model = InputOf(input);
    return model ? ItemAtSource(*model, SelectedSources(model->source).first) : kNULL;
}

// Null for the options 0 to 3, which have no second source, and also when a pair is selected but
// the frame has too few items: option 5 with three items finds source 2 but not source 3.
TbxInputItem TbxToolInput_SelectedSec(TbxToolInput input)
{
    ToolInputModel* model = InputOf(input);
    return model ? ItemAtSource(*model, SelectedSources(model->source).second) : kNULL;
}

kStatus TbxToolInput_InputDataAt(TbxToolInput input, kSize index, k32s source, kObject* message)
{
    InputItemModel* item = ItemOf(TbxToolInput_Find(input, source));

    if (!message)
        return kERROR_PARAMETER;
    // An item carries one message, so 0 is the only index that can be found. A failed call leaves
    // *message untouched.
    if (!item || index != 0 || !item->message)
        return kERROR_NOT_FOUND;

    *message = item->message.Get();
    return kOK;
}

// Without an input the components are invalid rather than zero, because zero is a usable anchor
// position.
kPoint3d64f TbxToolInput_AnchorPosition(TbxToolInput input)
{
    ToolInputModel* model = InputOf(input);

    if (!model)
        return {TBX_INVALID_VALUE, TBX_INVALID_VALUE, TBX_INVALID_VALUE};
    return {model->anchor[TBX_ANCHOR_X], model->anchor[TBX_ANCHOR_Y], model->anchor[TBX_ANCHOR_Z]};
}

k64f TbxToolInput_AnchorValue(TbxToolInput input, k32s component)
{
    ToolInputModel* model = InputOf(input);

    // The component is signed, so both ends are checked before it becomes an index.
    if (!model || component < 0 || component >= TBX_ANCHOR_COMPONENT_COUNT)
        return TBX_INVALID_VALUE;
    return model->anchor[(size_t)component];
}

TbxFeature TbxToolInput_FeatureAt(TbxToolInput input, kSize index)
{
    ToolInputModel* model = InputOf(input);
    return (model && index < model->features.size()) ? model->features[index].Get() : kNULL;
}

TbxDataInfo TbxInputItem_Info(TbxInputItem item)
{
    InputItemModel* model = ItemOf(item);
    return model ? model->info.Get() : kNULL;
}

// A missing item has a zero offset, unlike a missing anchor, so callers cannot tell it from an
// item that is not shifted.
kPoint3d64f TbxInputItem_Offset(TbxInputItem item)
{
    InputItemModel* model = ItemOf(item);
    return model ? model->offset : kPoint3d64f{};
}

kObject TbxInputItem_InputMsg(TbxInputItem item)
{
    InputItemModel* model = ItemOf(item);
    return model ? model->message.Get() : kNULL;
}

kSize TbxSurfaceInput_RowCount(TbxSurfaceInput item)
{
    RvSurfaceMsg surface = SurfaceOf(item);
    return surface ? RvSurfaceMsg_Length(surface) : 0;
}

kSize TbxSurfaceInput_ColumnCount(TbxSurfaceInput item)
{
    RvSurfaceMsg surface = SurfaceOf(item);
    return surface ? RvSurfaceMsg_Width(surface) : 0;
}

k16s* TbxSurfaceInput_RangeRowAt(TbxSurfaceInput item, kSize row)
{
    RvSurfaceMsg surface = SurfaceOf(item);

    // Points of another type would be misread through a k16s pointer, so such a surface gives null
    // even though its row and column counts are still reported.
    if (!surface || RvSurfaceMsg_PointType(surface) != xxk16s_type || row >= RvSurfaceMsg_Length(surface))
        return kNULL;
    // Rows lie one after another, each as long as the surface is wide: with a width of 3, row 1
    // starts at element 3.
    return (k16s*)kArray2_Data(RvSurfaceMsg_PointsArray(surface, 0)) + row * RvSurfaceMsg_Width(surface);
}

// Needs intensity but no particular point type, so it can return a row where
// TbxSurfaceInput_RangeRowAt returns null.
k8u* TbxSurfaceInput_IntensityRowAt(TbxSurfaceInput item, kSize row)
{
    RvSurfaceMsg surface = SurfaceOf(item);

    if (!surface || !RvSurfaceMsg_HasIntensity(surface) || row >= RvSurfaceMsg_Length(surface))
        return kNULL;
    return (k8u*)RvSurfaceMsg_Intensity(surface) + row * RvSurfaceMsg_Width(surface);
}

// Counts the points of both profile kinds. For kPoint16s points the count can be above zero while
// TbxProfileInput_Ranges is null; their data comes from TbxRawProfileInput_Ranges.
kSize TbxProfileInput_Count(TbxProfileInput item)
{
    RvProfileMsg profile = ProfileOf(item, xxk16s_type);

    if (!profile)
        profile = ProfileOf(item, xxkPoint16s_type);
    return profile ? RvProfileMsg_PointCount(profile) : 0;
}

k16s* TbxProfileInput_Ranges(TbxProfileInput item)
{
    RvProfileMsg profile = ProfileOf(item, xxk16s_type);
    return profile ? (k16s*)ArrayData(RvProfileMsg_PointsArray(profile, 0)) : kNULL;
}

k8u* TbxProfileInput_Intensities(TbxProfileInput item)
{
    RvProfileMsg profile = ProfileOf(item, xxk16s_type);
    // Array 0 is the message's first profile, the same one the ranges are taken from, so both
    // pointers describe the same points.
    return profile ? (k8u*)ArrayData(RvProfileMsg_IntensityArray(profile, 0)) : kNULL;
}

kSize TbxRawProfileInput_Count(TbxRawProfileInput item)
{
    RvProfileMsg profile = ProfileOf(item, xxkPoint16s_type);
    return profile ? RvProfileMsg_PointCount(profile) : 0;
}

kPoint16s* TbxRawProfileInput_Ranges(TbxRawProfileInput item)
{
    RvProfileMsg profile = ProfileOf(item, xxkPoint16s_type);
    return profile ? (kPoint16s*)ArrayData(RvProfileMsg_PointsArray(profile, 0)) : kNULL;
}

// Null when the profile has k16s points, even if it carries intensities; those are reached through
// TbxProfileInput_Intensities.
k8u* TbxRawProfileInput_Intensities(TbxRawProfileInput item)
{
    RvProfileMsg profile = ProfileOf(item, xxkPoint16s_type);
    return profile ? (k8u*)ArrayData(RvProfileMsg_IntensityArray(profile, 0)) : kNULL;
}
