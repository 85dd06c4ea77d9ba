// The region parameters of the profile tools ("Region1" ... "Region16", kind 4): their names, their defaults
// in a new configuration, and the regions an instance keeps from run to run.
#ifndef RO_PROFILE_REGION_PARAMS_H
#define RO_PROFILE_REGION_PARAMS_H

#include <Tbx/TbxApi.h>

// "Region<number>", formatted into the 20 characters every tool gives it.
kStatus ProfileRegionName(k32s number, kChar (&name)[20]);

// Adds "Region1" to "Region<count>" to the description (kind 4, labelled with the name, default x 0, z 0,
// width 1, height 1). With the description of a count parameter, each region follows its option there
// (value i, label "i").
kStatus DescribeProfileRegions(TbxToolInfo info, TbxParamInfo countInfo, kSize count);

// Shows "Region1" to "Region<shown>" and hides the others up to "Region<count>".
kStatus ShowProfileRegions(TbxToolCfg config, k64s shown, kSize count);

// Sets "Region1" to "Region<count>" to the default region of the sensor's first data source (the helper
// library's ThlDefaultProfileRegionInit with no cells). The sets are not checked: a missing parameter or
// sensor leaves the description's default.
kStatus SetDefaultProfileRegions(TbxSensorInfo sensor, TbxToolCfg config, kSize count);

// At the start of a run: regions 1 to `used` are taken from the configuration into kept[0 ..], except that a
// configured region of four zeros gets the kept one written back and keeps it in use; regions used + 1 to
// `count` are cleared to four zeros in the configuration while kept holds on to them. So a region switched
// off and on again between runs comes back as last used.
kStatus KeepProfileRegions(TbxToolCfg config, kSize used, TbxProfileRegion64f* kept, kSize count);

#endif
