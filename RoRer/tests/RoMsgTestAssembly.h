// An assembly holding the data messages' types, for tests and fuzz targets: built like the plug-in's
// assembly builds them, and recorded as the assembly the data serializer reads.
#ifndef RO_RER_TESTS_RO_MSG_TEST_ASSEMBLY_H
#define RO_RER_TESTS_RO_MSG_TEST_ASSEMBLY_H

#include <RoRer/Messages/RoMessages.h>

namespace RoMsgTestAssembly
{
// Builds, once per process, the assembly "RoRerMsgTest": every type of RO_MESSAGE_TYPES, over the
// SDK's test assembly of value types. While it lives it is xxAxTools_TbxArchive_assembly. Later calls
// share it.
kStatus Construct(kAssembly* assembly);
} // namespace RoMsgTestAssembly

#endif
