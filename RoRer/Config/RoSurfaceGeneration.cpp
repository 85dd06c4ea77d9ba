// The surface generation element: glue and accessors over the generation elements' implementation, and the
// encoder resolution kept in the sensor's transform.
#include <RoRer/Config/RoSurfaceGeneration.h>

#include <RoRer/Config/RoGenerationRows.h>
#include <RoRer/Config/RoTransform.h>

#include <cmath>

// Connects the surface generation class to the shared RoGeneration code: init, release, read and
// write each cast to this class's record and pass it on, and one macro list expands into the
// accessor definitions. Only the rotational encoder resolution is worked out here. It is not a
// field of the record but a reciprocal view of the value in the sensor's transform, so both of its
// accessors reach through the sensor to that object.
kType xxRoSurfaceGeneration_type = kNULL;

kStatus xxRoSurfaceGeneration_Register(kAssembly assembly, const kChar* name)
{
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoSurfaceGeneration_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoSurfaceGeneration_type, name, xxRoSurfaceGeneration_Base(),
                             xxRoSurfaceGeneration_BaseName(), sizeof(RoSurfaceGenerationClass), kNULL, 0, methods,
                             kCountOf(methods));
}

kStatus RoSurfaceGeneration_Construct(RoSurfaceGeneration* surface, kObject sensor, kAlloc allocator)
{
    return xRoClass_Construct(surface, kTypeOf(RoSurfaceGeneration), allocator, RoSurfaceGeneration_Init, sensor);
}

kStatus RoSurfaceGeneration_Init(RoSurfaceGeneration surface, kType type, kObject sensor, kAlloc alloc)
{
    return RoGeneration::Init<RoSurfaceGenerationClass>(surface, type, sensor, alloc, RoSurfaceGeneration_VRelease);
}

kStatus RoSurfaceGeneration_VRelease(RoSurfaceGeneration surface)
{
    return RoGeneration::Release(surface, kCast(RoSurfaceGeneration, surface));
}

kStatus RoSurfaceGeneration_Read(RoSurfaceGeneration surface, kXml xml, kXmlItem item)
{
    return RoGeneration::Read(surface, kCast(RoSurfaceGeneration, surface), xml, item);
}

kStatus RoSurfaceGeneration_Write(RoSurfaceGeneration surface, kXml xml, kXmlItem item)
{
    return RoGeneration::Write(surface, kCast(RoSurfaceGeneration, surface), xml, item);
}

RO_SURFACE_GENERATION_ACCESSORS(RO_ACCESSOR_DEFINE)

kStatus RoSurfaceGenerationRotational_SetEncoderResolution(RoSurfaceGeneration surface, k64f value)
{
    RO_OBJ_OR(RoSurfaceGeneration, surface, kERROR_PARAMETER);

    // Comes first because zero would divide to infinity and an infinite value would divide to 0;
    // negative values pass.
    if (value == 0 || !std::isfinite(value))
        return kERROR_PARAMETER;
    // The same formula serves both directions: 0.5 is stored as 360 / 0.5 = 720, and the getter
    // turns 720 back into 0.5.
    return RoTransform_SetEncoderResolution(RoSensor_Transform(obj->sensor), 360.0 / value);
}

k64f RoSurfaceGenerationRotational_EncoderResolution(RoSurfaceGeneration surface)
{
    RO_OBJ_OR(RoSurfaceGeneration, surface, 0);

    return 360.0 / RoTransform_EncoderResolution(RoSensor_Transform(obj->sensor));
}
