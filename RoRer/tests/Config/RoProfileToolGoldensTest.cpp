// The built-in profile tool classes against their hand-written goldens (tools/<element>/): a new tool writes
// "new.xml"; read from "full.xml" it writes "written.xml", and again after a second read.
#include "RoConfigFixture.h"
#include "RoToolGoldens.h"

#include <string>

namespace
{
struct Golden
{
    const char* className;
    const char* element;
};

const Golden goldens[] = {
    {"RoProfileLine", "ProfileLine"},
    {"RoProfilePanel", "ProfilePanel"},
    {"RoProfilePosition", "ProfilePosition"},
    {"RoProfileRoundCorner", "ProfileRoundCorner"},
    {"RoProfileStrip", "ProfileStrip"},
};

class ProfileToolGoldens : public RoConfigFixture, public ::testing::WithParamInterface<Golden>
{
};
} // namespace

TEST_P(ProfileToolGoldens, ClassWritesItsGoldens)
{
    ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK);
    const kType type = kAssembly_FindType(assembly, GetParam().className);
    ASSERT_NE(type, kNULL);
    RoToolGoldens::Expect(type, Sensor(), GetParam().element);
}

INSTANTIATE_TEST_SUITE_P(Built, ProfileToolGoldens, ::testing::ValuesIn(goldens),
                         [](const ::testing::TestParamInfo<Golden>& info) { return std::string(info.param.element); });
