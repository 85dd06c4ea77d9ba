// The model's public names exist under their exact spelling (the list is RoModelNames.h).
#include "RoModelNames.h"

#include <RoRer/Config/RoConfigRows.h>
#include <RoRer/Config/RoModelTypes.h>
#include <RoRer/Config/RoRemembered.h>
#include <RoRer/Config/RoReplay.h>
#include <RoRer/RoClass.h>
#include <RoRer/Tools/RoExtFeature.h>
#include <RoRer/Tools/RoExtMeasurement.h>
#include <RoRer/Tools/RoExtParamClasses.h>
#include <RoRer/Tools/RoExtToolDataOutput.h>
#include <RoRer/Tools/RoExtParams.h>
#include <RoRer/Tools/RoFeature.h>
#include <RoRer/Tools/RoMeasurement.h>
#include <RoRer/Tools/RoProfileElements.h>
#include <RoRer/Tools/RoBuiltInToolClasses.h>
#include <RoRer/Tools/RoProfileTools.h>
#include <RoRer/Tools/RoSurfaceElements.h>

#include <gtest/gtest.h>

// Most of the check happens before the test runs: taking a name's address fails to compile if it
// is undeclared and to link if it has no definition.
TEST(RoModelNames, EveryListedNameIsAFunction)
{
// The cast is needed because a function pointer does not convert implicitly to const void*; it
// lets functions of different signatures share one array.
#define xADDRESS(NAME) {#NAME, (const void*)&NAME},
    const std::pair<const char*, const void*> names[] = {RO_MODEL_NAMES(xADDRESS)};
#undef xADDRESS

    // EXPECT rather than ASSERT, so one null address does not hide later ones.
    for (const auto& [name, address] : names)
        EXPECT_NE(address, nullptr) << name;
}
