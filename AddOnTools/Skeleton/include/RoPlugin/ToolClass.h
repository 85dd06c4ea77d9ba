/*
 * What a tool's header declares for the plug-in skeleton: RoDeclareToolClass(CLASS) gives the class's
 * type handle xxCLASS_type (defined by the skeleton) and its verifying cast kCast(CLASS, tool) to the
 * record CLASSClass. The header also declares the record and the overrides CLASS_VName ... that the
 * plug-in's row lists, with the signatures of TbxToolVTable.
 */
#ifndef RO_PLUGIN_TOOL_CLASS_H
#define RO_PLUGIN_TOOL_CLASS_H

#include <Tbx/TbxApi.h>

#define RoDeclareToolClass(CLASS)                                                                 \
    kBeginHeader() extern kType xx##CLASS##_type;                                                 \
    kEndHeader() kDeclareCastFx(CLASS, CLASS##Class, #CLASS ".h")

#endif
