// Registration of the platform's data classes: containers, streams, serializers and XML.
#include "Containers.h"

namespace BasisLib
{
kStatus RegisterDataTypes(kAssembly assembly, const kChar*)
{
    kCheck(RegisterArrayListType(assembly));
    kCheck(RegisterStreamTypes(assembly));
    return kOK;
}
} // namespace BasisLib
