// Stand-ins for the built-in tool classes until each is built: the named tool classes,
// each with its family and tool type id. A stub's record is its family's and its VInit only calls the family's
// Init with its type id. X(CLASS, FAMILY, TYPE_ID).
#ifndef RO_RER_TESTS_CONFIG_RO_TOOL_STUBS_H
#define RO_RER_TESTS_CONFIG_RO_TOOL_STUBS_H

#include <RoRer/Tools/RoProfileTool.h>
#include <RoRer/Tools/RoSurfaceTool.h>

#define RO_TOOL_STUBS(X)                                                                                  \
    X(RoProfileLine, RoProfileTool, 7)                                                                    \
    X(RoProfilePanel, RoProfileTool, 8)                                                                   \
    X(RoProfilePosition, RoProfileTool, 9)                                                                \
    X(RoProfileRoundCorner, RoProfileTool, 26)                                                            \
    X(RoProfileStrip, RoProfileTool, 10)

#define xRO_TOOL_STUB_DECLARE(CLASS, FAMILY, TYPE_ID)                                                     \
    typedef kObject CLASS;                                                                                \
    typedef FAMILY##Class CLASS##Class;                                                                   \
    RO_DECLARE_CLASS(CLASS, FAMILY)
kBeginHeader()
RO_TOOL_STUBS(xRO_TOOL_STUB_DECLARE)
kEndHeader()

#endif
