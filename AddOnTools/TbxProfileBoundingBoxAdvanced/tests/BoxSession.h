// The bounding box tool's built plug-in in a host session.
#ifndef BOX_SESSION_H
#define BOX_SESSION_H

#include <ProfileSession.h>

namespace BoxTest
{
using namespace ProfileTest;

// The measurements and the feature by output index.
enum Output : kSize
{
    X = 0,
    Z = 1,
    WIDTH = 2,
    HEIGHT = 3,
    ANGLE = 4,
    CENTER_FEATURE = 5
};

class BoxSession : public ProfileSession
{
protected:
    using ProfileSession::Open;
    void Open(const Frame& sensorFrame) { Open(BOX_PLUGIN, sensorFrame); }
};
} // namespace BoxTest

#endif
