// Graphics and their parts. A graphic owns the parts added to it.
#include "TbxToolBase.h"

using namespace TbxKit;

namespace
{
// Takes the part into one of the graphic's lists; the caller keeps it on failure.
template <class PartModel>
kStatus AddPart(TbxGraphic graphic, kObject part, std::vector<Ref> GraphicModel::*list)
{
    // The part passes three stages: its handle is entered in the held set, an empty slot is made
    // in the list, and only then does the slot take the part.
    GraphicModel* model = TBX_MODEL(GraphicModel, graphic);

    // The part must be of the kind the chosen list holds, since a list keeps untyped references.
    if (!model || !TbxKit::Find<PartModel>(part, __FILE__, __LINE__))
        return kERROR_PARAMETER;

    // The member pointer selects the list, which lets one function serve line sets, point sets,
    // planes and labels.
    std::vector<Ref>& parts = model->*list;
    return Guard([&] {
        // The set covers the whole graphic and is keyed by handle. Adding the same part again
        // finds its entry and stops, so the graphic never takes ownership of one part twice.
        const auto [entry, added] = model->held.insert(part);
        if (!added)
            return kERROR_ALREADY_EXISTS;
        try
        {
            // Growing the list is the step that can throw, so it is done while the slot is still
            // empty and the part still belongs to the caller.
            parts.emplace_back();
        }
        catch (...)
        {
            // Without this undo, the part would be in no list and yet be refused as already
            // existing on the next attempt.
            model->held.erase(entry);
            throw;
        }
        // Ownership passes here, after everything that can fail.
        parts.back().Reset(part);
        return kOK;
    });
}

// Builds a line set or a point set from fields that are already filled in, then copies the points
// into it. The caller's array is not needed afterwards.
template <class SetModel>
kStatus ConstructPointList(kObject* set, const kPoint3d32f* points, kSize count, kAlloc alloc, SetModel&& fields)
{
    kObject created = kNULL;

    // Null points are accepted with a count of 0, which gives an empty set; with a count of 1 or
    // more they are refused.
    if (!set || (count > 0 && !points))
        return kERROR_PARAMETER;

    // The decay gives the plain model type even if the fields are passed as an lvalue, when
    // SetModel would be deduced as a reference.
    kCheck(Create<std::decay_t<SetModel>>(&created, alloc, std::forward<SetModel>(fields)));
    // Holds the new set until Release, so a failed copy of the points gives it back and leaves the
    // caller's handle unwritten.
    Ref held(created);
    kCheck(Guard([&] {
        ModelOf<std::decay_t<SetModel>>(created).points.assign(points, points + count);
        return kOK;
    }));
    *set = held.Release();
    return kOK;
}
} // namespace

kStatus TbxGraphic_Construct(TbxGraphic* graphic, kAlloc alloc)
{
    return Create<GraphicModel>(graphic, alloc);
}

// On success the graphic owns the line set and the caller must not destroy it; on any error it is
// still the caller's. The same holds for the other three add functions.
kStatus TbxGraphic_AddLineSet(TbxGraphic graphic, TbxGraphicLineSet lineSet)
{
    return AddPart<LineSetModel>(graphic, lineSet, &GraphicModel::lineSets);
}

kStatus TbxGraphic_AddPointSet(TbxGraphic graphic, TbxGraphicPointSet pointSet)
{
    return AddPart<PointSetModel>(graphic, pointSet, &GraphicModel::pointSets);
}

kStatus TbxGraphic_AddPlane(TbxGraphic graphic, TbxGraphicPlane plane)
{
    return AddPart<GraphicPlaneModel>(graphic, plane, &GraphicModel::planes);
}

kStatus TbxGraphic_AddLabel(TbxGraphic graphic, TbxGraphicLabel label)
{
    return AddPart<LabelModel>(graphic, label, &GraphicModel::labels);
}

kStatus TbxGraphicLineSet_Construct(TbxGraphicLineSet* lineSet, k32f width, k32u colour, const kPoint3d32f* points,
                                    kSize count, kAlloc alloc)
{
    // Only the drawing attributes are filled in here; ConstructPointList adds the points.
    LineSetModel fields;
    fields.width = width;
    fields.colour = colour;
    return ConstructPointList(lineSet, points, count, alloc, std::move(fields));
}

kStatus TbxGraphicPointSet_Construct(TbxGraphicPointSet* pointSet, k32f size, k32s shape, k32u colour,
                                     const kPoint3d32f* points, kSize count, kAlloc alloc)
{
    PointSetModel fields;
    fields.size = size;
    fields.shape = shape;
    fields.colour = colour;
    return ConstructPointList(pointSet, points, count, alloc, std::move(fields));
}

kStatus TbxGraphicPlane_Construct(TbxGraphicPlane* plane, kAlloc alloc)
{
    return Create<GraphicPlaneModel>(plane, alloc);
}

kStatus TbxGraphicPlane_SetNormal(TbxGraphicPlane plane, const kPoint3d32f* normal)
{
    GraphicPlaneModel* model = TBX_MODEL(GraphicPlaneModel, plane);

    if (!model || !normal)
        return kERROR_PARAMETER;
    model->normal = *normal;
    return kOK;
}

kStatus TbxGraphicPlane_SetDistance(TbxGraphicPlane plane, k32f distance)
{
    GraphicPlaneModel* model = TBX_MODEL(GraphicPlaneModel, plane);

    if (!model)
        return kERROR_PARAMETER;
    model->distance = distance;
    return kOK;
}

kStatus TbxGraphicLabel_Construct(TbxGraphicLabel* label, kAlloc alloc)
{
    return Create<LabelModel>(label, alloc);
}

kStatus TbxGraphicLabel_SetPosition(TbxGraphicLabel label, k64f x, k64f y, k64f z)
{
    LabelModel* model = TBX_MODEL(LabelModel, label);

    if (!model)
        return kERROR_PARAMETER;
    model->position = {x, y, z};
    return kOK;
}

// Null text clears the label. The assignment may allocate, so it runs under Guard, unlike the
// plain number setters.
kStatus TbxGraphicLabel_SetText(TbxGraphicLabel label, const kChar* text)
{
    LabelModel* model = TBX_MODEL(LabelModel, label);

    if (!model)
        return kERROR_PARAMETER;
    return Guard([&] {
        model->text = TextOf(text);
        return kOK;
    });
}
