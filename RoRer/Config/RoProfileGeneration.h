/*
 * RoProfileGeneration: the setup's "ProfileGeneration": the generation type of the profile output and the
 * settings of the fixed-length (start trigger, external input with the inputs offered, length),
 * variable-length (maximum length) and rotational (circumference) types. The record, element content and
 * accessor forms are those shared with the surface generation (RoGeneration.h).
 */
#ifndef RO_RER_CONFIG_RO_PROFILE_GENERATION_H
#define RO_RER_CONFIG_RO_PROFILE_GENERATION_H

#include <RoRer/Config/RoGeneration.h>

kBeginHeader()

typedef kObject RoProfileGeneration;

RO_GENERATION_RECORD(RoProfileGeneration, RoProfileGenerationType, RoProfileGenerationStartTrigger)

RO_DECLARE_CLASS(RoProfileGeneration, kObject)

kStatus RoProfileGeneration_Construct(RoProfileGeneration* profile, kObject sensor, kAlloc allocator);
kStatus RoProfileGeneration_Init(RoProfileGeneration profile, kType type, kObject sensor, kAlloc alloc);
kStatus RoProfileGeneration_VRelease(RoProfileGeneration profile);

kStatus RoProfileGeneration_Read(RoProfileGeneration profile, kXml xml, kXmlItem item);
kStatus RoProfileGeneration_Write(RoProfileGeneration profile, kXml xml, kXmlItem item);

#define RO_PROFILE_GENERATION_ACCESSORS(X)                                                                       \
    RO_GENERATION_ACCESSORS(X, RoProfileGeneration, RoProfileGenerationType, RoProfileGenerationStartTrigger)

RO_PROFILE_GENERATION_ACCESSORS(RO_ACCESSOR_DECLARE)

kEndHeader()

#endif
