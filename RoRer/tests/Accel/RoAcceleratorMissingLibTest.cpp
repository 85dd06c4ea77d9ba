// The accelerator on this platform, and with no sensor application library on the library path.
#include "RoAcceleratorTestSupport.h"

#include <RoRer/RoAccelerator.h>

using namespace RoAcceleratorTest;

namespace
{
class RoAcceleratorMissingLib : public testing::Test
{
  protected:
    void SetUp() override { ASSERT_EQ(ConstructAssembly(&assembly), kOK); }
    void TearDown() override { kDestroyRef(&assembly); }

    kAssembly assembly = kNULL;
};

TEST_F(RoAcceleratorMissingLib, IsUnimplementedOnLinuxAndLeavesTheHandleAlone)
{
    RoAccelerator accelerator = (RoAccelerator)&assembly;

    EXPECT_EQ(RoAccelerator_Construct(&accelerator, kNULL), kERROR_UNIMPLEMENTED);
    EXPECT_EQ(accelerator, (RoAccelerator)&assembly);
    EXPECT_FALSE(IsLibraryLoaded());
}

TEST_F(RoAcceleratorMissingLib, GivesTheLoadersStatus)
{
    ExpectLoadFailure();
}
} // namespace
