// The selection operations the serial, analog and digital outputs share.
#include <RoRer/Outputs/RoOutputList.h>

namespace RoOutputList
{
kStatus Add(RoSensor sensor, kArrayList options, kArrayList sources, k32u sourceId)
{
    // Runs before the append, so a refused id returns with sources and the modified mark
    // untouched: with options 3 and 5, adding 4 stops here.
    kCheck(RoCheck::OptionB(options, sourceId));
    kCheck(kArrayList_AddT(sources, &sourceId));
    return RoSensor_SetConfigModified(sensor);
}

kStatus Remove(RoSensor sensor, kArrayList sources, kSize index)
{
    kCheck(kArrayList_Discard(sources, index));
    return RoSensor_SetConfigModified(sensor);
}

kStatus Clear(RoSensor sensor, kArrayList sources)
{
    // A list that was already empty is marked modified as well.
    kCheck(kArrayList_Clear(sources));
    return RoSensor_SetConfigModified(sensor);
}
} // namespace RoOutputList
