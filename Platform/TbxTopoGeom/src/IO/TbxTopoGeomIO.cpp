// The engine object: construction and release, loading a tree, the define items' display, copying a
// template, the error message and the sensor's field of view.
#include "Engine.h"

#include <Tbx/TbxApi.h>

#include <algorithm>

// Null until RegisterEngineClass fills it in. The model's type lookup returns it, so the class has
// to be registered before an object is constructed.
kType xxTbxTopoGeomIO_type = kNULL;

namespace TopoGeom
{
namespace
{
kStatus ReleaseEngine(kObject object)
{
    // Recorded and unregistered while the model still exists, because both need its number and the
    // last step releases the model.
    RecordOnly(object, "TbxTopoGeomIO_VRelease", kStatus_Name(kOK));
    UnregisterObject(TbxKit::ModelOf<EngineModel>(object).number);
    return TbxKit::ReleaseBox<EngineModel>(object);
}

// The tree and everything that follows from it, at its defaults; the sequence at its start.
void LoadTree(EngineModel& model, const BuiltInTree& tree)
{
    // Only a pointer is kept, so the tree must outlive the model. The object's number, field of
    // view, configuration and output are not reset here.
    model.tree = &tree;
    model.frameCount = TreeFrameCount(tree);
    model.typeName = tree.typeName;
    model.label = tree.label;
    // values, hidden and order must each have one entry per tree item, as other code indexes them
    // with the tree's indexes unchecked.
    model.values.assign(tree.items.size(), ItemValue());
    for (kSize i = 0; i < tree.items.size(); ++i)
        model.values[i] = {tree.items[i].number, tree.items[i].text};
    model.hidden.assign(tree.items.size(), false);
    model.order.resize(tree.items.size());
    // Starts with each item at its own place: 0, 1, 2 for three items.
    for (kSize i = 0; i < model.order.size(); ++i)
        model.order[i] = (k16u)i;
    model.exported = false;
    model.frames.clear();
    model.frameIndex = -1;
    model.complete = false;
    model.processing = false;
    model.results.reset();
}

std::string OrderArg(const k16u* order, kSize count)
{
    std::string text;
    // A null order gives an empty text; 2, 0 and 1 give "2,0,1".
    for (kSize i = 0; order && i < count; ++i)
        text += (i ? "," : "") + std::to_string(order[i]);
    return text;
}
} // namespace

kStatus NeedTree(EngineModel& model)
{
    if (model.tree)
        return kOK;
    model.error = "No built-in tree has been loaded";
    return kERROR_STATE;
}

kStatus RegisterEngineClass(kAssembly assembly, const kChar*)
{
    // This call fills in the type that the release method is then added to, so it has to come
    // first. The size is that of the box around the model.
    kCheck(xkAssembly_AddClass(assembly, &xxTbxTopoGeomIO_type, "TbxTopoGeomIO", kNULL, "kObject",
                               sizeof(TbxKit::Box<EngineModel>)));
    return xkType_AddVMethod(xxTbxTopoGeomIO_type, 0, (kFunction)ReleaseEngine, "VRelease");
}
} // namespace TopoGeom

using namespace TopoGeom;

kStatus TbxTopoGeomIO_Construct(TbxTopoGeomIO* io, kAlloc allocator)
{
    TbxTopoGeomIO created = kNULL;

    if (!io)
        return kERROR_PARAMETER;
    kCheck(TbxKit::Create<EngineModel>(&created, allocator));
    // Numbered before the first operation runs on it; the registry then holds the handle until
    // release.
    TbxKit::ModelOf<EngineModel>(created).number = RegisterObject(created);

    // Run once the object exists, so that the recording shows its number.
    kStatus status = RunOperation(created, "TbxTopoGeomIO_Construct", {}, [](EngineModel&) { return kOK; });
    if (!kSuccess(status))
    {
        // Destroying the object runs its release, which also takes it out of the registry. The
        // caller's handle is not written on failure.
        kObject_Destroy(created);
        return status;
    }
    *io = created;
    return kOK;
}

kStatus TbxTopoGeomIO_CreateBuildInTree(TbxTopoGeomIO io, k32s tree)
{
    return RunOperation(io, "TbxTopoGeomIO_CreateBuildInTree", {std::to_string(tree)}, [&](EngineModel& model) {
        // An unknown number leaves a tree that is already loaded as it was.
        const BuiltInTree* found = FindBuiltInTree(tree);
        if (!found)
        {
            model.error = "The engine has no built-in tree " + std::to_string(tree);
            return kERROR_NOT_FOUND;
        }
        // Loading the same tree again also discards renamed labels, changed order and hidden
        // items.
        LoadTree(model, *found);
        return kOK;
    });
}

kStatus TbxTopoGeomIO_RenameApp(TbxTopoGeomIO io, const kChar* typeName, const kChar* label)
{
    // Null names are recorded as empty text, because a std::string cannot be built from a null
    // pointer; the body then refuses them.
    return RunOperation(io, "TbxTopoGeomIO_RenameApp", {typeName ? typeName : "", label ? label : ""},
                        [&](EngineModel& model) {
                            kCheck(NeedTree(model));
                            if (!typeName || !label)
                                return kERROR_PARAMETER;
                            model.typeName = typeName;
                            model.label = label;
                            return kOK;
                        });
}

kStatus TbxTopoGeomIO_ReplaceDefineTableOrder(TbxTopoGeomIO io, const k16u* order, kSize count)
{
    return RunOperation(
        io, "TbxTopoGeomIO_ReplaceDefineTableOrder", {OrderArg(order, count), std::to_string(count)},
        [&](EngineModel& model) {
            kCheck(NeedTree(model));
            std::vector<k16u> sorted(order, order + (order ? count : 0));
            std::sort(sorted.begin(), sorted.end());
            // A sorted permutation of n items reads 0, 1, ... n-1. For three items 2, 0, 1 passes,
            // while 0, 0, 2 fails because the second sorted entry is 0. The length is compared
            // first, so a short or long list fails without the loop.
            bool permutation = sorted.size() == model.values.size();
            for (kSize i = 0; permutation && i < sorted.size(); ++i)
                permutation = sorted[i] == i;
            if (!permutation)
            {
                model.error = "The define order is no permutation of the tree's " +
                              std::to_string(model.values.size()) + " items";
                return kERROR_PARAMETER;
            }
            model.order.assign(order, order + count);
            return kOK;
        });
}

kStatus TbxTopoGeomIO_ExportDefineItems(TbxTopoGeomIO io, kBool exportItems)
{
    return RunOperation(io, "TbxTopoGeomIO_ExportDefineItems", {BoolArg(exportItems)}, [&](EngineModel& model) {
        kCheck(NeedTree(model));
        model.exported = exportItems != kFALSE;
        return kOK;
    });
}

kStatus TbxTopoGeomIO_ChangeDefineDisplayMode(TbxTopoGeomIO io, const kChar* name, k32s mode)
{
    return RunOperation(io, "TbxTopoGeomIO_ChangeDefineDisplayMode", {name ? name : "", std::to_string(mode)},
                        [&](EngineModel& model) {
                            kCheck(NeedTree(model));
                            // Checked before the name, so a bad mode is a parameter error even
                            // when the item does not exist.
                            if (mode != TBX_TOPO_GEOM_IO_DISPLAY_HIDDEN && mode != TBX_TOPO_GEOM_IO_DISPLAY_SHOWN)
                                return kERROR_PARAMETER;
                            // A null name skips the search and ends as not found.
                            for (kSize i = 0; name && i < model.tree->items.size(); ++i)
                                if (model.tree->items[i].name == name)
                                {
                                    // Stored by the item's index in the tree, so reordering the
                                    // display does not change which items are hidden.
                                    model.hidden[i] = mode == TBX_TOPO_GEOM_IO_DISPLAY_HIDDEN;
                                    return kOK;
                                }
                            model.error = std::string("The tree holds no define item ") + (name ? name : "");
                            return kERROR_NOT_FOUND;
                        });
}

kStatus TbxTopoGeomIO_Assign(TbxTopoGeomIO io, TbxTopoGeomIO source)
{
    return RunOperation(io, "TbxTopoGeomIO_Assign", {EngineArg(source)}, [&](EngineModel& model) {
        const EngineModel* from = ModelOf(source);
        if (!from)
            return kERROR_PARAMETER;
        // Assigning an object to itself succeeds and leaves its frames and results in place, which
        // the copy below would drop.
        if (from == &model)
            return kOK;

        // Built aside and moved in at the end, so a throw on the way leaves the target's settings
        // as they were. Frames, results, configuration and output are not copied: the target
        // starts a new sequence and must be handed an output again.
        EngineModel copy;
        // The target keeps its own number, under which the registry knows it.
        copy.number = model.number;
        // Loading sets defaults, so it has to precede the copied settings below. It also reads the
        // frame count afresh instead of taking the source's.
        if (from->tree)
            LoadTree(copy, *from->tree);
        copy.typeName = from->typeName;
        copy.label = from->label;
        copy.values = from->values;
        copy.hidden = from->hidden;
        copy.order = from->order;
        copy.exported = from->exported;
        copy.hasFov = from->hasFov;
        copy.fov = from->fov;
        model = std::move(copy);
        return kOK;
    });
}

kBool TbxTopoGeomIO_HasErrorMessage(TbxTopoGeomIO io)
{
    const EngineModel* model = ModelOf(io);
    const kBool has = (model && !model->error.empty()) ? kTRUE : kFALSE;

    RecordOnly(io, "TbxTopoGeomIO_HasErrorMessage", BoolArg(has));
    return has;
}

const kChar* TbxTopoGeomIO_ErrorMessage(TbxTopoGeomIO io)
{
    const EngineModel* model = ModelOf(io);
    // The text belongs to the model. The pointer holds only until the next operation changes the
    // error or the object is released.
    const kChar* text = model ? model->error.c_str() : "";

    RecordOnly(io, "TbxTopoGeomIO_ErrorMessage", text);
    return text;
}

kStatus TbxTopoGeomIO_SetSensorFov(TbxTopoGeomIO io, const TbxToolEnv* env)
{
    return RunOperation(io, "TbxTopoGeomIO_SetSensorFov", {KitArg(env ? (kObject)env : kNULL, "env")},
                        [&](EngineModel& model) {
                            if (!env)
                                return kERROR_PARAMETER;
                            TbxDataInfo source = TbxSensorInfo_DataSource(TbxToolEnv_SensorInfo(env), 0);
                            // Without a data source the object has no field of view, and its
                            // region is zeroed instead of keeping the earlier one. Loading a tree
                            // leaves both fields alone.
                            model.hasFov = source != kNULL;
                            model.fov = source ? TbxDataInfo_Region(source) : TbxRegion3d64f{};
                            return kOK;
                        });
}

kBool TbxTopoGeomIO_AnchorEnabled(TbxTopoGeomIO io)
{
    return RunQuery(io, "TbxTopoGeomIO_AnchorEnabled", {}, [](EngineModel& model) { return model.tree != nullptr; });
}
