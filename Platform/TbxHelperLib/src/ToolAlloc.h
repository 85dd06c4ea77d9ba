// The allocators of a tool's objects.
#ifndef TBX_HELPER_LIB_TOOL_ALLOC_H
#define TBX_HELPER_LIB_TOOL_ALLOC_H

#include <Tbx/TbxApi.h>

namespace Thl
{
// The tool object's allocator; null (the application allocator) without a tool.
inline kAlloc ToolAlloc(TbxTool tool)
{
    return kObject_Is(tool, kTypeOf(TbxTool)) ? kObject_Alloc(tool) : kNULL;
}

// The tool's allocator of per-frame objects; null (the application allocator) without a tool.
inline kAlloc ToolMessageAlloc(TbxTool tool)
{
    return kObject_Is(tool, kTypeOf(TbxTool)) ? TbxTool_MessageAlloc(tool) : kNULL;
}
} // namespace Thl

#endif
