// The dimension tool's built plug-in in a host session.
#ifndef DIMENSION_SESSION_H
#define DIMENSION_SESSION_H

#include <FeatureToolSession.h>

namespace DimensionTest
{
using namespace ProfileTest;

// The measurements and the feature by output index.
enum Output : kSize
{
    WIDTH = 0,
    HEIGHT = 1,
    DISTANCE = 2,
    CENTER_X = 3,
    CENTER_Z = 4,
    CENTER_FEATURE = 5
};

class DimensionSession : public FeatureToolSession
{
protected:
    using ProfileSession::Open;
    void Open(const Frame& sensorFrame) { Open(DIMENSION_PLUGIN, sensorFrame); }
};
} // namespace DimensionTest

#endif
