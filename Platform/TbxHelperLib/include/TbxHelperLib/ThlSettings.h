// The tools' settings file: limits per tool type.
#ifndef TBX_HELPER_LIB_THL_SETTINGS_H
#define TBX_HELPER_LIB_THL_SETTINGS_H

#include <TbxHelperLib/ThlDef.h>

// Where the tools look for their settings ("C:/..." lies below the drive root, see Basis/Io/kPath.h).
#define THL_SETTINGS_PATH "C:/ViZovar/Settings/TbxToolConfiguration.xml"
// The largest region count a settings file can grant.
#define THL_MAX_REGION_COUNT_LIMIT ((kSize)64)

/*
 * The largest number of regions the settings file at settingsPath grants the tool type, or 0 when it
 * grants none: no file, a file that is not the settings XML, no entry for the type, or a count that is not
 * a whole number from 1 up. A count above THL_MAX_REGION_COUNT_LIMIT gives that limit. The file:
 *
 *   <TbxToolConfiguration>
 *     <Tool Type="SurfacePositionAdvanced"><MaxRegionCount>24</MaxRegionCount></Tool>
 *   </TbxToolConfiguration>
 */
ThlExport kSize ThlImportMaxRegionCount(const kChar* toolTypeName, const kChar* settingsPath);

#endif
