/*
 * Virtual slots of the tool model's classes after the object's own (0 to 8): tools, measurements and
 * features bind VInit, VWrite and VRead in this order.
 */
#ifndef RO_RER_TOOLS_RO_TOOL_SLOTS_H
#define RO_RER_TOOLS_RO_TOOL_SLOTS_H

#include <Basis/Basis.h>

#define RO_TOOL_SLOT_INIT ((kSize)(sizeof(kObjectVTable) / sizeof(kFunction)))
#define RO_TOOL_SLOT_WRITE (RO_TOOL_SLOT_INIT + 1)
#define RO_TOOL_SLOT_READ (RO_TOOL_SLOT_INIT + 2)

#endif
