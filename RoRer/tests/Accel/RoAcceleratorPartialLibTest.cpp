// A sensor application library that lacks one entry point ("RsRemoteApp_SetAcceleratorUpdateHandler"): the
// program runs with the partial fake library's folder on the library path.
#include "RoAcceleratorTestSupport.h"

using namespace RoAcceleratorTest;

namespace
{
TEST(RoAcceleratorPartialLib, GivesTheLoadersStatusAndUnloadsIt)
{
    kAssembly assembly = kNULL;
    ASSERT_EQ(ConstructAssembly(&assembly), kOK);

    ExpectLoadFailure();
    kDestroyRef(&assembly);
}
} // namespace
