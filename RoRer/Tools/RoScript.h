/*
 * RoScript: the tool that runs a user script on the sensor ("Script"). It holds the script's source text
 * (any length) and its outputs: measurements of the class RoScriptOutput, not filterable, added and removed
 * by the id the script reports them under. A new script tool has no outputs.
 */
#ifndef RO_RER_TOOLS_RO_SCRIPT_H
#define RO_RER_TOOLS_RO_SCRIPT_H

#include <RoRer/Tools/RoTool.h>
#include <Basis/Data/kString.h>

kBeginHeader()

typedef kObject RoScript;
typedef struct RoScriptClass
{
    RoToolClass base;
    kString code; /* child "Code", owned */
} RoScriptClass;

RO_DECLARE_CLASS(RoScript, RoTool)

kStatus RoScript_Construct(RoScript* tool, RoSensor sensor, kAlloc allocator);
kStatus RoScript_VInit(RoScript tool, kType type, RoSensor sensor, kAlloc allocator);
kStatus RoScript_VRelease(RoScript tool);
/* The base read, then "Code" (required). */
kStatus RoScript_VRead(RoScript tool, kXml xml, kXmlItem item);
/* "Name" and "Code" first, then the base write. */
kStatus RoScript_VWrite(RoScript tool, kXml xml, kXmlItem item);

/* A copy of the source text in a new zero-filled buffer from the platform's default memory (kMemAlloc),
   which the caller frees with kMemFree. No synchronisation. */
kStatus RoScript_Code(RoScript tool, kChar** code);
/* Checked setter; null stores an empty text. */
kStatus RoScript_SetCode(RoScript tool, const kChar* code);
/* Adds an output with the id and writes it to the sensor at once: kERROR_PARAMETER when an output has the id;
   on any failure the tool's outputs are as before. */
kStatus RoScript_AddOutput(RoScript tool, k32u id);
/* Removes the first output with the id and writes the change: kERROR_NOT_FOUND when none has it. */
kStatus RoScript_RemoveOutput(RoScript tool, k32u id);
kSize RoScript_OutputCount(RoScript tool);
RoMeasurement RoScript_OutputAt(RoScript tool, kSize index);

kEndHeader()

#endif
