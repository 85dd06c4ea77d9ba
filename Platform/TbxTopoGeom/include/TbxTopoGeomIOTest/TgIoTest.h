// Test seam of the engine's tool I/O library: a recording of every operation with its arguments, failures
// and error messages on demand, and a look at an object's state. Objects are known by a number given at
// construction (1, 2, ... in the process), which the recording shows.
#ifndef TBX_TOPO_GEOM_IO_TEST_TG_IO_TEST_H
#define TBX_TOPO_GEOM_IO_TEST_TG_IO_TEST_H

#include <TbxTopoGeomIO/TbxTopoGeomIO.h>

#include <string>
#include <vector>

namespace TgIoTest
{
// One operation as it was called. Arguments are texts: numbers in decimal, booleans "1"/"0", texts as
// given, a define-order table as its entries joined by ",", an engine object as "#<number>", a kit
// object as its kind ("info", "config", "input", "output", "env") or "null".
struct Call
{
    k32u object = 0; // the engine object's number; 0 for none
    std::string operation; // "TbxTopoGeomIO_Apply" ...; an object's end is "TbxTopoGeomIO_VRelease"
    std::vector<std::string> args;
    std::string result; // the status's name, or the value a query gave ("1", "-1", a message)
};

// Empties the recording and records every later call; Stop ends recording, the calls stay.
kExportFx(void) StartRecording();
kExportFx(void) StopRecording();
kExportFx(std::vector<Call>) Recording();
// The operations recorded, in order (operation names only).
kExportFx(std::vector<std::string>) RecordedOperations();

// After `skip` calls of the operation that pass, the next `times` calls fail: a status operation returns
// `status`, a yes/no query answers no. times -1: every later call, until ClearFailures.
kExportFx(void) FailOperation(const std::string& operation, kStatus status, k32s times = 1, k32u skip = 0);
// The operation's next call after `skip` leaves this error message (whatever its result).
kExportFx(void) LeaveErrorMessage(const std::string& operation, const std::string& message, k32u skip = 0);
// A tree's frame count for the trees loaded or copied from now on (-1: the tree's own again).
kExportFx(void) SetTreeFrameCount(k32s tree, k32s frameCount);
// Forgets the failures, messages and frame counts set.
kExportFx(void) ClearFailures();

// The state of a live object by its number: false when there is none.
struct State
{
    k32s tree = 0; // 0 without a tree
    std::string typeName, label;
    std::vector<std::string> displayOrder; // define item names in the display order
    std::vector<std::string> hidden;       // hidden items in the display order
    bool exported = false;
    bool hasFov = false;
    TbxRegion3d64f fov{};
    std::vector<std::string> values;       // the define items' values as texts, in the tree's order
    kSize framesCollected = 0;
};
kExportFx(bool) ObjectState(k32u object, State& state);
// The number of the object (0 for a handle that is not a live engine object).
kExportFx(k32u) ObjectNumber(TbxTopoGeomIO io);
} // namespace TgIoTest

#endif
