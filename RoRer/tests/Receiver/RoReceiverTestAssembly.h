// An assembly holding the stream receiver, over the assembly of the data messages that its reader reads,
// for tests and benchmarks.
#ifndef RO_RER_TESTS_RECEIVER_RO_RECEIVER_TEST_ASSEMBLY_H
#define RO_RER_TESTS_RECEIVER_RO_RECEIVER_TEST_ASSEMBLY_H

#include <Basis/Basis.h>

namespace RoReceiverTestAssembly
{
// Builds the assembly "RoRerReceiverTest" once per process and shares it afterwards.
kStatus Construct(kAssembly* assembly);
} // namespace RoReceiverTestAssembly

#endif
