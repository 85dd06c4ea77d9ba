// The position tool's built plug-in in a host session.
#ifndef POSITION_SESSION_H
#define POSITION_SESSION_H

#include <FeatureToolSession.h>

namespace PositionTest
{
using namespace ProfileTest;

// The measurements and the feature by output index.
enum Output : kSize
{
    X = 0,
    Z = 1,
    POINT_FEATURE = 2
};

class PositionSession : public FeatureToolSession
{
protected:
    using ProfileSession::Open;
    void Open(const Frame& sensorFrame) { Open(POSITION_PLUGIN, sensorFrame); }
};
} // namespace PositionTest

#endif
