/*
 * Handles a tool's numbered region parameters through their life: described, given defaults, shown
 * or hidden, and carried from run to run. Each step builds the name from the number with
 * ProfileRegionName and looks the parameter up by it.
 */
#include "ProfileRegionParams.h"

#include <TbxHelperLib/ThlGeometry.h>

namespace
{
TbxParam RegionParam(TbxToolCfg config, const kChar* name)
{
    return TbxParams_Find(TbxToolCfg_Parameters(config), name);
}
} // namespace

kStatus ProfileRegionName(k32s number, kChar (&name)[20])
{
    // The reference to an array makes sizeof give the full 20 characters; with a pointer it would
    // give the pointer's size.
    return kStrPrintf(name, sizeof(name), "Region%d", number);
}

kStatus DescribeProfileRegions(TbxToolInfo info, TbxParamInfo countInfo, kSize count)
{
    const TbxProfileRegion64f defaultRegion = {0, 0, 1.0, 1.0};

    for (kSize i = 1; i <= count; ++i)
    {
        kChar name[20];

        if (countInfo)
        {
            kChar option[20];

            kCheck(kStrPrintf(option, sizeof(option), "%d", (k32s)i));
            kCheck(TbxParamInfo_AddOptionInt(countInfo, (k32s)i, option));
        }
        kCheck(ProfileRegionName((k32s)i, name));
        kCheck(TbxToolInfo_AddParam(info, TBX_PARAM_KIND_PROFILE_REGION, name, name, &defaultRegion, kNULL));
    }
    return kOK;
}

kStatus ShowProfileRegions(TbxToolCfg config, k64s shown, kSize count)
{
    for (kSize i = 1; i <= count; ++i)
    {
        kChar name[20];

        kCheck(ProfileRegionName((k32s)i, name));
        // With shown at 2, region 3 is hidden; with 0, all are.
        kCheck(TbxParam_SetUsed(RegionParam(config, name), (k64s)i <= shown));
    }
    return kOK;
}

kStatus SetDefaultProfileRegions(TbxSensorInfo sensor, TbxToolCfg config, kSize count)
{
    TbxProfileRegion64f region = {0, 0, 0, 0};

    // Computed once, so every region starts out identical.
    ThlDefaultProfileRegionInit(TbxSensorInfo_DataSource(sensor, 0), &region, 0, 0, 0, 0);
    for (kSize i = 1; i <= count; ++i)
    {
        kChar name[20];

        kCheck(ProfileRegionName((k32s)i, name));
        TbxParam_SetProfileRegion(RegionParam(config, name), &region);
    }
    return kOK;
}

kStatus KeepProfileRegions(TbxToolCfg config, kSize used, TbxProfileRegion64f* kept, kSize count)
{
    const TbxProfileRegion64f zero = {0, 0, 0, 0};

    for (kSize i = 0; i < count; ++i)
    {
        kChar name[20];

        // Names count from 1 and kept from 0: kept[2] belongs to "Region3".
        kCheck(ProfileRegionName((k32s)i + 1, name));
        TbxParam param = RegionParam(config, name);

        if (i < used)
        {
            TbxProfileRegion64f region = TbxParam_AsProfileRegion(param);

            // Four zeros are the mark left on an unused region. When used drops from 3 to 2,
            // "Region3" is zeroed but kept[2] stays; back at 3, the zeros are found here and
            // kept[2] is restored. The caller must therefore preserve kept between runs.
            if (region.x == 0 && region.z == 0 && region.width == 0 && region.height == 0)
                TbxParam_SetProfileRegion(param, &kept[i]);
            else
                kept[i] = region;
        }
        else
            TbxParam_SetProfileRegion(param, &zero);
    }
    return kOK;
}
