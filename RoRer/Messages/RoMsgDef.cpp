// Registration of the data messages' value types, expanded from RoMsgDefTable.h.
#include <RoRer/Messages/RoMsgDef.h>

RO_DEFINE_VALUE_TYPES(RO_MSG_ENUMERATIONS, RO_MSG_STRUCTURES)
