// The manager's event endpoint, 127.0.0.1:3000, is one for the whole machine. The test programs of one
// CTest run take turns on it through the CTest lock "udp3000"; programs of several build trees tested at
// once take turns through a file lock as well.
#ifndef RO_RER_TESTS_ACCEL_RO_ACCEL_EVENT_PORT_H
#define RO_RER_TESTS_ACCEL_RO_ACCEL_EVENT_PORT_H

namespace RoAccelEventPort
{
// Takes the file lock, waiting up to a minute while another process holds it, and keeps it until this
// process ends; false when it was not taken. Call it before the port is bound or sent to.
bool Hold();
} // namespace RoAccelEventPort

#endif
