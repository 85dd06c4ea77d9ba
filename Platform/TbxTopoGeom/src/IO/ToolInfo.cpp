// What an engine object tells the tool kit: the tree's tool description, and the define items' values and
// display in a tool configuration.
#include "Engine.h"

#include <Tbx/TbxApi.h>

using namespace TopoGeom;

namespace
{
kStatus AddParam(TbxToolInfo info, const DefineItem& item, const ItemValue& value)
{
    TbxParamInfo param = kNULL;
    const k32s integer = (k32s)value.number;
    const kBool boolean = value.number != 0 ? kTRUE : kFALSE;
    const void* initial = item.kind == TBX_PARAM_KIND_INT    ? (const void*)&integer
                          : item.kind == TBX_PARAM_KIND_BOOL ? (const void*)&boolean
                          : item.kind == TBX_PARAM_KIND_STRING ? (const void*)value.text.c_str()
                                                                : (const void*)&value.number;

    kCheck(TbxToolInfo_AddParam(info, item.kind, item.name.c_str(), item.label.c_str(), initial, &param));
    if (item.hasMinimum && item.kind == TBX_PARAM_KIND_INT)
        kCheck(TbxParamInfo_SetMinInt(param, (k32s)item.minimum));
    else if (item.hasMinimum)
        kCheck(TbxParamInfo_SetMinFloat(param, item.minimum));
    return kOK;
}

kStatus WriteParam(TbxParam param, const DefineItem& item, const ItemValue& value)
{
    switch (item.kind)
    {
    case TBX_PARAM_KIND_INT:
        return TbxParam_SetInt(param, (k32s)value.number);
    case TBX_PARAM_KIND_BOOL:
        return TbxParam_SetBool(param, value.number != 0 ? kTRUE : kFALSE);
    case TBX_PARAM_KIND_STRING:
        return TbxParam_SetString(param, value.text.c_str());
    default:
        return TbxParam_SetFloat(param, value.number);
    }
}

void ReadParam(TbxParam param, const DefineItem& item, ItemValue& value)
{
    switch (item.kind)
    {
    case TBX_PARAM_KIND_INT:
        value.number = TbxParam_AsInt(param);
        break;
    case TBX_PARAM_KIND_BOOL:
        value.number = TbxParam_AsBool(param) ? 1 : 0;
        break;
    case TBX_PARAM_KIND_STRING:
        value.text = TbxParam_AsString(param);
        break;
    default:
        value.number = TbxParam_AsFloat(param);
        break;
    }
}
} // namespace

kStatus TbxTopoGeomIO_WriteToolInfo(TbxTopoGeomIO io, TbxToolInfo info)
{
    return RunOperation(io, "TbxTopoGeomIO_WriteToolInfo", {KitArg(info, "info")}, [&](EngineModel& model) {
        kCheck(NeedTree(model));
        if (!info)
            return kERROR_PARAMETER;

        kCheck(TbxToolInfo_SetLabel(info, model.label.c_str()));
        kCheck(TbxToolInfo_SetTypeName(info, model.typeName.c_str()));
        kCheck(TbxToolInfo_SetSourceType(info, TBX_DATA_TYPE_SURFACE));
        for (k32s source = 0; source <= 3; ++source)
            kCheck(TbxToolInfo_AddSourceOption(info, source));

        for (kSize place = 0; model.exported && place < model.order.size(); ++place)
            kCheck(AddParam(info, model.tree->items[model.order[place]], model.values[model.order[place]]));

        for (const MeasurementItem& measurement : model.tree->measurements)
        {
            kObject measurementInfo = kNULL;
            kCheck(TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_MEASUREMENT, measurement.name.c_str(),
                                         measurement.label.c_str(), &measurementInfo));
            kCheck(TbxMeasurementInfo_SetValueType(measurementInfo, measurement.valueType));
        }

        kObject outputInfo = kNULL;
        kCheck(TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_SURFACE, "Surface", "Surface", &outputInfo));
        return TbxToolDataOutputInfo_SetHasIntensity(outputInfo, kTRUE);
    });
}

kStatus TbxTopoGeomIO_UpdateConfig(TbxTopoGeomIO io, TbxToolCfg config, kBool instanced)
{
    return RunOperation(io, "TbxTopoGeomIO_UpdateConfig", {KitArg(config, "config"), BoolArg(instanced)},
                        [&](EngineModel& model) {
                            kCheck(NeedTree(model));
                            if (!config)
                                return kERROR_PARAMETER;

                            TbxParams params = TbxToolCfg_Parameters(config);
                            for (kSize i = 0; model.exported && i < model.values.size(); ++i)
                            {
                                const DefineItem& item = model.tree->items[i];
                                TbxParam param = TbxParams_Find(params, item.name.c_str());
                                if (!param)
                                    continue; // a stored configuration may lack an item: it keeps its value
                                if (instanced)
                                    ReadParam(param, item, model.values[i]);
                                else
                                    kCheck(WriteParam(param, item, model.values[i]));
                                kCheck(TbxParam_SetUsed(param, model.hidden[i] ? kFALSE : kTRUE));
                            }
                            return kOK;
                        });
}
