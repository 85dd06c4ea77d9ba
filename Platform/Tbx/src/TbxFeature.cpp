// Geometric features: one object for every feature type. Setters mark the feature as written, so the
// host can tell what a tool wrote in a frame.
#include "TbxToolBase.h"

using namespace TbxKit;

namespace
{
// Sets the type directly instead of through ChangeFeature, so that construction alone does not
// count as a write by the tool.
kStatus ConstructOfType(kObject* feature, kAlloc alloc, TbxFeatureType type)
{
    kCheck(Create<FeatureModel>(feature, alloc));
    ModelOf<FeatureModel>(*feature).type = type;
    return kOK;
}

// Runs a change on a feature and marks it written.
template <class Body>
kStatus ChangeFeature(TbxFeature feature, Body&& body)
{
    // The lookup yields no model for a null handle, and the body is then never run.
    FeatureModel* model = TBX_MODEL(FeatureModel, feature);

    if (!model)
        return kERROR_PARAMETER;
    // A failing body returns here, before the mark. A type outside the range passed to
    // TbxFeature_SetType, for example, leaves both the type and the written flag as they were.
    kCheck(body(*model));
    model->written = true;
    return kOK;
}

// Copies a value given by pointer. A null source leaves the target alone, and the error it returns
// keeps ChangeFeature from marking the feature.
template <class Value>
kStatus Read(const Value* source, Value& target)
{
    if (!source)
        return kERROR_PARAMETER;
    target = *source;
    return kOK;
}
} // namespace

kStatus TbxPointFeature_Construct(TbxPointFeature* feature, kAlloc alloc)
{
    return ConstructOfType(feature, alloc, TBX_FEATURE_TYPE_POINT);
}

kStatus TbxLineFeature_Construct(TbxLineFeature* feature, kAlloc alloc)
{
    return ConstructOfType(feature, alloc, TBX_FEATURE_TYPE_LINE);
}

kStatus TbxCircleFeature_Construct(TbxCircleFeature* feature, kAlloc alloc)
{
    return ConstructOfType(feature, alloc, TBX_FEATURE_TYPE_CIRCLE);
}

kStatus TbxPlaneFeature_Construct(TbxPlaneFeature* feature, kAlloc alloc)
{
    return ConstructOfType(feature, alloc, TBX_FEATURE_TYPE_PLANE);
}

TbxFeatureType TbxFeature_Type(TbxFeature feature)
{
    FeatureModel* model = TBX_MODEL(FeatureModel, feature);
    // -1 stands for a handle without a model.
    return model ? model->type : -1;
}

kStatus TbxFeature_SetType(TbxFeature feature, TbxFeatureType type)
{
    return ChangeFeature(feature, [&](FeatureModel& model) {
        // The check treats the feature types as one unbroken range from point to plane, so a type
        // added outside those ends would be refused until the bounds are moved.
        if (type < TBX_FEATURE_TYPE_POINT || type > TBX_FEATURE_TYPE_PLANE)
            return kERROR_PARAMETER;
        model.type = type;
        return kOK;
    });
}

// Copies the frame out and leaves the written flag alone, as the other getters do.
kStatus TbxFeature_LocalFrame(TbxFeature feature, TbxFeatureFrame* frame)
{
    FeatureModel* model = TBX_MODEL(FeatureModel, feature);

    if (!model || !frame)
        return kERROR_PARAMETER;
    *frame = model->frame;
    return kOK;
}

// Replaces the whole frame, origin included, so a position set earlier on the same feature is
// lost.
kStatus TbxFeature_SetLocalFrame(TbxFeature feature, const TbxFeatureFrame* frame)
{
    return ChangeFeature(feature, [&](FeatureModel& model) { return Read(frame, model.frame); });
}

// The position is the origin of the local frame, not a field of its own. With no status to return,
// a missing model is reported by the invalid value in all three coordinates.
kPoint3d64f TbxPointFeature_Position(TbxPointFeature feature)
{
    FeatureModel* model = TBX_MODEL(FeatureModel, feature);

    if (!model)
        return {TBX_INVALID_VALUE, TBX_INVALID_VALUE, TBX_INVALID_VALUE};
    return model->frame.origin;
}

// Moves only the origin; the rest of the local frame is kept.
kStatus TbxPointFeature_SetPosition(TbxPointFeature feature, const kPoint3d64f* position)
{
    return ChangeFeature(feature, [&](FeatureModel& model) { return Read(position, model.frame.origin); });
}

// Writes the same origin as the point setter, so TbxFeature_LocalFrame shows the circle's position
// too.
kStatus TbxCircleFeature_SetPosition(TbxCircleFeature feature, const kPoint3d64f* position)
{
    return ChangeFeature(feature, [&](FeatureModel& model) { return Read(position, model.frame.origin); });
}

// The body cannot fail, so any feature with a model ends up marked as written, even when the
// radius is unchanged.
kStatus TbxCircleFeature_SetRadius(TbxCircleFeature feature, k64f radius)
{
    return ChangeFeature(feature, [&](FeatureModel& model) {
        model.radius = radius;
        return kOK;
    });
}

// The normal is a separate field and does not turn the local frame. It is stored as given, without
// scaling to unit length.
kStatus TbxCircleFeature_SetNormal(TbxCircleFeature feature, const kPoint3d64f* normal)
{
    return ChangeFeature(feature, [&](FeatureModel& model) { return Read(normal, model.normal); });
}

kStatus TbxPlaneFeature_Normal(TbxPlaneFeature feature, kPoint3d64f* normal)
{
    FeatureModel* model = TBX_MODEL(FeatureModel, feature);

    if (!model || !normal)
        return kERROR_PARAMETER;
    *normal = model->normal;
    return kOK;
}

// Returns the invalid value without a model, because zero is a possible distance for a plane
// through the origin.
k64f TbxPlaneFeature_OriginDistance(TbxPlaneFeature feature)
{
    FeatureModel* model = TBX_MODEL(FeatureModel, feature);
    return model ? model->distance : TBX_INVALID_VALUE;
}

// Shares the normal field with the circle setter; the distance is not recalculated, so a caller
// changing both must set both.
kStatus TbxPlaneFeature_SetNormal(TbxPlaneFeature feature, const kPoint3d64f* normal)
{
    return ChangeFeature(feature, [&](FeatureModel& model) { return Read(normal, model.normal); });
}

kStatus TbxPlaneFeature_SetOriginDistance(TbxPlaneFeature feature, k64f distance)
{
    return ChangeFeature(feature, [&](FeatureModel& model) {
        model.distance = distance;
        return kOK;
    });
}
