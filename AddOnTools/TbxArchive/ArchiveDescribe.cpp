// The archive tool's description, expanded from its tables.
#include "Archive.h"
#include "ArchiveTables.h"

#include <RoBridge/RoBridgeUtils.h>

#include <cstring>

namespace
{
// One expanded row of ARCHIVE_PARAMS. The table fills the members by position, so their order must
// stay that of the values in xArchiveParamRow.
struct ParamRow
{
    const kChar* name;
    const kChar* label;
    TbxParamKind kind;
    // Serves the integer, float and Boolean kinds alike: a k64f holds every k32s exactly, so a
    // port of 3196 survives the round trip through 3196.0.
    k64f number;
    // For the two credentials this comes from the `settings` local of Archive_VDescribe, so such a
    // row must not be used after that function returns.
    const kChar* text;
    kBool optional;
};

// Adds one parameter, then uses the handle it gets back to attach the options, the minimum and the
// optional flag that belong to its name. A step that fails ends the function with that status,
// which also ends the description.
kStatus AddParam(TbxToolInfo info, const ParamRow& row)
{
    TbxParamInfo param = kNULL;
    // The default is handed over as an untyped pointer, so it needs a variable of exactly the type
    // the kind implies; these locals are the three numeric candidates. For a text row they are all
    // made from 0 and stay unused.
    k32s integer = (k32s)row.number;
    kBool boolean = row.number != 0 ? kTRUE : kFALSE;
    k64f number = row.number;
    // Picks the candidate by kind, and a kind that is not text, Boolean or float falls through to
    // the integer. For ftpServerPort the row holds kind 0 and 22.0, so `integer` is 22 and its
    // address is passed; for ftpUploadRec, kind 2 and 1.0 give the address of a kTRUE.
    const void* initial = row.kind == TBX_PARAM_KIND_STRING ? (const void*)row.text
                          : row.kind == TBX_PARAM_KIND_BOOL ? (const void*)&boolean
                          : row.kind == TBX_PARAM_KIND_FLOAT ? (const void*)&number
                                                              : (const void*)&integer;

    // This has to come first because it fills in `param`, which the calls below work on.
    kCheck(TbxToolInfo_AddParam(info, row.kind, row.name, row.label, initial, &param));

// The table expands to one name comparison per option row, so each parameter is tested against the
// whole table and takes its matches in table order. VALUE is the number stored, not a position:
// ftpUploadPicFormat offers 2 "PNG" first and 1 "BMP" second. A row whose name fits no parameter
// is skipped without an error, so a misspelt name only shows as a missing option. The calls are
// the integer variants, so the option and minimum tables may name integer parameters only.
#define xArchiveOption(NAME, VALUE, LABEL)                                                                      \
    if (strcmp(row.name, #NAME) == 0)                                                                           \
        kCheck(TbxParamInfo_AddOptionInt(param, VALUE, LABEL));
    ARCHIVE_PARAM_OPTIONS(xArchiveOption)
#undef xArchiveOption
#define xArchiveMinimum(NAME, MINIMUM)                                                                          \
    if (strcmp(row.name, #NAME) == 0)                                                                           \
        kCheck(TbxParamInfo_SetMinInt(param, MINIMUM));
    ARCHIVE_PARAM_MINIMA(xArchiveMinimum)
#undef xArchiveMinimum

    if (row.optional)
        kCheck(TbxParamInfo_SetIsOptional(param, kTRUE));
    return kOK;
}
} // namespace

// Type "ArchiveTool", label "Archive", no automatic versioning; any source type from uniform profiles to
// multi-exposure messages and the source options 0, 2 and 3; then the parameters and the outputs.
kStatus Archive_VDescribe(TbxToolInfo info)
{
    // The first entry is also the type set initially, so reordering the list changes that choice.
    static const TbxDataType sourceTypes[] = {3, 4, 5, 6, 7};
    static const k32s sourceOptions[] = {0, 2, 3};
    // The variable must keep this name: the credential rows of ARCHIVE_PARAMS contain the
    // expressions settings.ftpServerUsername and settings.ftpServerPassword, which are compiled
    // inside this function.
    RoBridgeSettings settings;

    // Has to run before the rows are built below, since they take their credential defaults from
    // it.
    RoBridgeSettings_Read(&settings);

    kCheck(TbxToolInfo_SetTypeName(info, "ArchiveTool"));
    kCheck(TbxToolInfo_SetLabel(info, "Archive"));
    kCheck(TbxToolInfo_EnableAutoVersion(info, kFALSE));
    kCheck(TbxToolInfo_SetSourceType(info, sourceTypes[0]));
    // Type 3 is passed here again although it was already set above; the loop covers the complete
    // list.
    for (TbxDataType type : sourceTypes)
        kCheck(TbxToolInfo_AddSourceType(info, type));
    for (k32s option : sourceOptions)
        kCheck(TbxToolInfo_AddSourceOption(info, option));

    // Not static, unlike the lists above: the credential texts are read afresh from the settings
    // on each call. #NAME turns the table's identifier into the string that AddParam compares and
    // the update later looks up.
    const ParamRow params[] = {
#define xArchiveParamRow(NAME, LABEL, KIND, NUMBER, TEXT, OPTIONAL)                                             \
    {#NAME, LABEL, (TbxParamKind)(KIND), (k64f)(NUMBER), TEXT, (kBool)(OPTIONAL)},
        ARCHIVE_PARAMS(xArchiveParamRow)
#undef xArchiveParamRow
    };
    // Parameters are added in table order, so moving a row in ARCHIVE_PARAMS moves it in the
    // description.
    for (const ParamRow& row : params)
        kCheck(AddParam(info, row));

// VALUE and TYPE are ignored here, as they matter only when values are published. The braces give
// each expansion its own `measurement`, so the macro can repeat within one function.
#define xArchiveOutput(NAME, LABEL, VALUE, TYPE)                                                                \
    {                                                                                                           \
        kObject measurement = kNULL;                                                                            \
        kCheck(TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_MEASUREMENT, #NAME, LABEL, &measurement));             \
        kCheck(TbxMeasurementInfo_SetValueType((TbxMeasurementInfo)measurement, TBX_VALUE_TYPE_PLAIN));         \
    }
    // The order of this expansion fixes the index of each output, so a row inserted in the middle
    // of ARCHIVE_OUTPUTS shifts the index of those after it.
    ARCHIVE_OUTPUTS(xArchiveOutput)
#undef xArchiveOutput
    return kOK;
}
