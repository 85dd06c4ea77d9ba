// The library's assembly "kCadence": built when the first Cadence object is constructed, shared by
// every object that lives, released with the last of them.
#ifndef CADENCE_ASSEMBLY_H
#define CADENCE_ASSEMBLY_H

#include <Basis/Basis.h>

namespace Cadence
{
// One more reference to the assembly, building it when none exists.
kStatus ShareAssembly(kAssembly* assembly);
// Gives back a reference taken with ShareAssembly.
kStatus ReleaseAssembly(kAssembly assembly);

// Registration functions of the library's types, in the order the assembly adds them.
kStatus RegisterLibTypes(kAssembly assembly, const kChar* name);
kStatus RegisterArchiveTypes(kAssembly assembly, const kChar* name);
kStatus RegisterMsgTypes(kAssembly assembly, const kChar* name);
kStatus RegisterMsgInfoTypes(kAssembly assembly, const kChar* name);
kStatus RegisterPlotTypes(kAssembly assembly, const kChar* name);
kStatus RegisterDataTreeTypes(kAssembly assembly, const kChar* name);
} // namespace Cadence

#endif
