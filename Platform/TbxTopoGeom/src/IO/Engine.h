// The engine object from the inside: its model, and the frame every operation runs in (error message,
// the test seam's failures and messages, the recording).
#ifndef TBX_TOPO_GEOM_IO_ENGINE_H
#define TBX_TOPO_GEOM_IO_ENGINE_H

#include "Computations.h"

#include <TbxKit/Objects.h>
#include <TbxTopoGeomIO/TbxTopoGeomIO.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace TopoGeom
{
struct ItemValue
{
    k64f number = 0; // numbers and booleans
    std::string text;
};

struct EngineModel
{
    k32u number = 0; // given at construction, for the test seam
    const BuiltInTree* tree = nullptr;
    k32s frameCount = 1;
    std::string typeName;
    std::string label;
    std::vector<ItemValue> values; // define items' values, in the tree's order
    std::vector<bool> hidden;      // in the tree's order
    std::vector<k16u> order;       // the item shown at each place
    bool exported = false;
    bool hasFov = false;
    TbxRegion3d64f fov{};

    // What the last frame handed over: its configuration and output (shared references).
    TbxKit::Ref config;
    TbxKit::Ref output;
    std::vector<SurfaceFrame> frames; // the last frame, or a multi-frame sequence's frames
    k32s frameIndex = -1;
    bool complete = false;
    bool processing = false;
    std::optional<Results> results;

    std::string error; // left by the last operation
};

using Args = std::vector<std::string>;

// Runs a status operation on the object: its error message is cleared, an injected failure stands in for
// the body, an injected message is left, and the call is recorded. A null handle or another object is
// kERROR_PARAMETER. What the body throws becomes a status.
kStatus RunOperation(TbxTopoGeomIO io, const char* operation, Args args,
                     const std::function<kStatus(EngineModel&)>& body);
// The same for a yes/no query; an injected failure answers no, as does a missing object.
kBool RunQuery(TbxTopoGeomIO io, const char* operation, Args args, const std::function<bool(EngineModel&)>& body);
// The same for a number (no failure is injected); a missing object gives `missing`.
k32s RunValue(TbxTopoGeomIO io, const char* operation, k32s missing, const std::function<k32s(EngineModel&)>& body);
// Records a call that leaves the error message alone (the two error-message queries).
void RecordOnly(TbxTopoGeomIO io, const char* operation, const std::string& result);

// kOK when the object holds a tree; else kERROR_STATE with a message.
kStatus NeedTree(EngineModel& model);

// The model of a live engine object; null otherwise.
EngineModel* ModelOf(TbxTopoGeomIO io);

// Seam bookkeeping of live objects: a number for a new object, and its end.
k32u RegisterObject(TbxTopoGeomIO io);
void UnregisterObject(k32u number);
// The frame count of a tree as the seam may have set it.
k32s TreeFrameCount(const BuiltInTree& tree);

// Adds the class TbxTopoGeomIO to the library's assembly.
kStatus RegisterEngineClass(kAssembly assembly, const kChar* name);

// Arguments as the recording shows them.
std::string BoolArg(kBool value);
std::string KitArg(kObject object, const char* kind);
std::string EngineArg(TbxTopoGeomIO io);
} // namespace TopoGeom

template <>
struct TbxKit::ModelType<TopoGeom::EngineModel>
{
    static kType Get() { return xxTbxTopoGeomIO_type; }
    static constexpr const kChar* name = "TbxTopoGeomIO";
};

#endif
