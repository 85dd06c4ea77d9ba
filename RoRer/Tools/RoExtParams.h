/*
 * RoExtParams: the ordered parameters of a kit tool, of its measurements or of its features, read from and
 * written into their "Parameters" element. A child whose "type" names a class (RoExtUtils_GetKType) is a
 * parameter; any other child (no "type", one of 32 characters or more, "Measurement", an unknown text) is
 * kept as it was read and written back unchanged after the parameters.
 *
 * Reading matches parameters by position among the children of known type: the k-th such child is read by
 * the k-th parameter when that is an object of the child's class, else by a new one that takes its place;
 * parameters beyond the last such child are disposed. So a re-read of the same document constructs nothing,
 * and there is exactly one parameter per child of known type, wherever the other children stand.
 */
#ifndef RO_RER_TOOLS_RO_EXT_PARAMS_H
#define RO_RER_TOOLS_RO_EXT_PARAMS_H

#include <RoRer/Config/RoRemembered.h>
#include <RoRer/Tools/RoExtParam.h>
#include <Basis/Data/kArrayList.h>

kBeginHeader()

typedef kObject RoExtParams;

typedef struct RoExtParamsClass
{
    kObjectClass base;
    kArrayList params;       /* of RoExtParam, owned */
    RoSensor sensor;         /* given to every parameter; not owned */
    RoRemembered last;       /* the "Parameters" element last read */
    kArrayList nodesToMerge; /* of kXmlItem: the children of that element without a class, in document order */
} RoExtParamsClass;

RO_DECLARE_CLASS(RoExtParams, kObject)

/* Null allocator: the application's; on failure the memory is freed and the handle is null. */
kStatus RoExtParams_Construct(RoExtParams* params, RoSensor sensor, kAlloc allocator);
/* The fields, then the two lists; a failure releases what was built. */
kStatus RoExtParams_Init(RoExtParams params, kType type, RoSensor sensor, kAlloc allocator);
/* Disposes the parameters and their list, then the list of kept children; the first failure is returned. */
kStatus RoExtParams_VRelease(RoExtParams params);
/* item is the "Parameters" element. A parameter's failure ends the read and is returned; a new parameter
   that failed is destroyed, one that was kept stays. */
kStatus RoExtParams_Read(RoExtParams params, kXml xml, kXmlItem item);
/* Into a new "Parameters" element: a child named by its id per parameter in list order, then copies of the
   kept children, in the order read (none when the sensor has replaced the document read). */
kStatus RoExtParams_Write(RoExtParams params, kXml xml, kXmlItem item);

/* No sync (the owners' accessors sync before). ParameterAt gives null for an index not below the count;
   FindParameterById the first parameter whose id equals id exactly, or null. */
kSize RoExtParams_ParameterCount(RoExtParams params);
RoExtParam RoExtParams_ParameterAt(RoExtParams params, kSize index);
RoExtParam RoExtParams_FindParameterById(RoExtParams params, const kChar* id);

kEndHeader()

#endif
