// Registration of the platform's data classes: containers, streams, serializers and XML.
#include "Containers.h"

namespace BasisLib
{
kStatus RegisterDataTypes(kAssembly assembly, const kChar*)
{
    kCheck(RegisterArrayListType(assembly));
    kCheck(RegisterArray1Type(assembly));
    kCheck(RegisterArray2Type(assembly));
    kCheck(RegisterMapType(assembly));
    kCheck(RegisterStringType(assembly));
    kCheck(RegisterImageType(assembly));
    kCheck(RegisterStreamTypes(assembly));
    kCheck(RegisterSerializerTypes(assembly));
    return RegisterXmlType(assembly);
}
} // namespace BasisLib
