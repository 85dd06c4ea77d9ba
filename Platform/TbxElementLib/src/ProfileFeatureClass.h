// The detector class inside the library.
#ifndef TBX_ELEMENT_LIB_PROFILE_FEATURE_CLASS_H
#define TBX_ELEMENT_LIB_PROFILE_FEATURE_CLASS_H

#include <TbxElementLib/TelProfileFeature.h>

namespace TbxElementLib
{
// Adds the class TelProfileFeature to the assembly.
kStatus RegisterProfileFeature(kAssembly assembly, const kChar* name);
} // namespace TbxElementLib

#endif
