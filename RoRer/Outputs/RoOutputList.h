/*
 * What the outputs share: the capacity of their list texts and the selection operations of the serial,
 * analog and digital outputs (store and mark only, no state test and no cache).
 */
#ifndef RO_RER_OUTPUTS_RO_OUTPUT_LIST_H
#define RO_RER_OUTPUTS_RO_OUTPUT_LIST_H

#include <RoRer/Config/RoAccessors.h>

/* Every option and selection text of an output is read and written through this many characters,
   terminator included. */
#define RO_OUTPUT_LIST_CAPACITY 8192

namespace RoOutputList
{
/* Appends the id when it is offered (form B: kERROR otherwise, nothing changed), then marks. */
kStatus Add(RoSensor sensor, kArrayList options, kArrayList sources, k32u sourceId);
/* The list's removal (its failure returned), then the mark. */
kStatus Remove(RoSensor sensor, kArrayList sources, kSize index);
/* Empties the list, then marks. */
kStatus Clear(RoSensor sensor, kArrayList sources);
} // namespace RoOutputList

#endif
