// Marks a connection or reset command of a sensor in progress while it lives, so that the cancel query
// asked meanwhile lets the command wait for a slow reply.
#ifndef RO_RER_INTERNAL_RO_COMMAND_IN_PROGRESS_H
#define RO_RER_INTERNAL_RO_COMMAND_IN_PROGRESS_H

#include <RoRer/RoSensor.h>

class RoCommandInProgress
{
  public:
    explicit RoCommandInProgress(RoSensor sensor) : sensor(sensor) { Change(+1); }
    ~RoCommandInProgress() { Change(-1); }
    RoCommandInProgress(const RoCommandInProgress&) = delete;
    RoCommandInProgress& operator=(const RoCommandInProgress&) = delete;

  private:
    void Change(k32s step)
    {
        if (kSuccess(RoSensor_LockState(sensor)))
        {
            kCast(RoSensor, sensor)->commandsInProgress += step;
            RoSensor_UnlockState(sensor);
        }
    }

    RoSensor sensor;
};

#endif
