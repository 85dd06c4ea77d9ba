// The contour-matching tool's master files: the configuration update that files a master operation and keeps
// the "MasterFile" list, the master file format, and loading, saving and clearing the master.
#include "ContourNames.h"
#include "TbxSurfaceContourMatching.h"

#include <Basis/Data/kString.h>
#include <Basis/Io/kDat6Serializer.h>
#include <Basis/Io/kDirectory.h>
#include <Basis/Io/kFile.h>
#include <TbxHelperLib/ThlFiles.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Contour;

namespace
{
constexpr k32s MasterVersion = 0;
// version, three scales, resolution, count: the bytes before the samples.
constexpr k64u MasterHeaderBytes = 4 + 4 * 8 + 8;

const kChar* SetupMessage = "Master cannot be loaded because it is saved in a different sensor setup.";
const kChar* ResolutionMessage = "Master cannot be loaded because it is using a different angle resolution.";

// A file and the kdat6 serializer over it, destroyed together on every path.
struct MasterStream
{
    kFile file = kNULL;
    kSerializer serializer = kNULL;

    ~MasterStream()
    {
        kObject_Destroy(serializer);
        kObject_Destroy(file);
    }

    kStatus Open(const kChar* path, kFileMode mode, kAlloc alloc)
    {
        kCheck(kFile_Construct(&file, path, mode, alloc));
        return kDat6Serializer_Construct(&serializer, file, alloc);
    }
};

struct MasterHeader
{
    k32s version = -1;
    kPoint3d64f scale{};
    k64f resolution = 0;
};

kStatus WriteMasterFile(const kChar* path, kArrayList signature, const kPoint3d64f& scale, k64f resolution,
                        kAlloc alloc)
{
    MasterStream stream;
    const kSize count = kArrayList_Count(signature);

    kCheck(stream.Open(path, kFILE_MODE_WRITE, alloc));
    kCheck(kSerializer_Write32s(stream.serializer, MasterVersion));
    kCheck(kSerializer_Write64f(stream.serializer, scale.x));
    kCheck(kSerializer_Write64f(stream.serializer, scale.y));
    kCheck(kSerializer_Write64f(stream.serializer, scale.z));
    kCheck(kSerializer_Write64f(stream.serializer, resolution));
    kCheck(kSerializer_Write64u(stream.serializer, (k64u)count));
    kCheck(kSerializer_Write32fArray(stream.serializer, kArrayList_DataT(signature, k32f), count));
    return kSerializer_Flush(stream.serializer);
}

// Reads a master file into the signature. The file's bytes are outside input: its count must be the bin count of
// its own resolution and fit the file before the signature is sized, and every sample must be a finite radius
// (one NaN or infinity would make every shift's correlation alike). A version other than 0 is read no further.
kStatus ReadMasterFile(const kChar* path, kArrayList signature, MasterHeader& header, kAlloc alloc)
{
    MasterStream stream;
    k64u count = 0;

    kCheck(stream.Open(path, kFILE_MODE_READ, alloc));
    kCheck(kSerializer_Read32s(stream.serializer, &header.version));
    if (header.version != MasterVersion)
        return kOK;
    kCheck(kSerializer_Read64f(stream.serializer, &header.scale.x));
    kCheck(kSerializer_Read64f(stream.serializer, &header.scale.y));
    kCheck(kSerializer_Read64f(stream.serializer, &header.scale.z));
    kCheck(kSerializer_Read64f(stream.serializer, &header.resolution));
    kCheck(kSerializer_Read64u(stream.serializer, &count));

    const k64u length = kFile_Length(stream.file);
    const k64u remaining = length > MasterHeaderBytes ? length - MasterHeaderBytes : 0;
    if (count == 0 || count != TbxSurfaceContourMatching_BinCount(header.resolution) || count > remaining / sizeof(k32f))
        return kERROR_FORMAT;
    kCheck(kArrayList_Resize(signature, (kSize)count));
    k32f* samples = kArrayList_DataT(signature, k32f);
    kCheck(kSerializer_Read32fArray(stream.serializer, samples, (kSize)count));
    return std::all_of(samples, samples + count, [](k32f sample) { return std::isfinite(sample); }) ? kOK
                                                                                                    : kERROR_FORMAT;
}

kSize MasterCount(const TbxSurfaceContourMatchingClass* obj)
{
    return obj->master ? kArrayList_Count(obj->master) : 0;
}

void EmptyMaster(TbxSurfaceContourMatchingClass* obj)
{
    if (obj->master)
        kArrayList_Clear(obj->master);
}

// "<folder>/<name of the selected file>"; kERROR_NOT_FOUND when the index lies outside the listing.
kStatus SelectedPath(const TbxSurfaceContourMatchingClass* obj, kChar* path)
{
    const kSize count = obj->masterFiles ? kArrayList_Count(obj->masterFiles) : 0;
    if (obj->selectedIndex < 0 || (kSize)obj->selectedIndex >= count)
        return kERROR_NOT_FOUND;
    kString name = *kArrayList_AtT(obj->masterFiles, (kSize)obj->selectedIndex, kString);
    return kStrPrintf(path, PathCapacity, "%s/%s", MasterFolder, kString_Chars(name));
}

// A text that can name a listed file: a plain name, no path and no "..".
bool IsPlainName(const kChar* text)
{
    return !std::strchr(text, '/') && !std::strchr(text, '\\') && !std::strstr(text, "..");
}

kStatus SaveNewMasterFile(TbxParams params)
{
    kChar name[PathCapacity];

    kCheck(ThlCreateFilenameWithPrefix(MasterFolder, TypeName, MasterBaseName, MasterExtension, name, PathCapacity));
    kFile_Save(name, kNULL, 0);
    kCheck(ThlUpdateFileListWithPrefix(params, MasterFileParam, MasterFolder, TypeName, MasterExtension, kNULL));
    return ThlSelectFileInFileListWithPrefix(params, MasterFileParam, MasterFolder, TypeName, MasterExtension, name);
}
} // namespace

kStatus TbxSurfaceContourMatching_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config)
{
    TbxSurfaceContourMatchingClass* obj = kCast(TbxSurfaceContourMatching, tool);
    TbxParams params = TbxToolCfg_Parameters(config);
    TbxParam remembered = Param(params, MasterFilesStringParam);
    TbxParam operation = Param(params, MasterOperationParam);
    const kChar* rememberedName = "";
    bool reselect = false;

    if (remembered)
    {
        kCheck(TbxParam_SetUsed(remembered, kFALSE));
        rememberedName = TbxParam_AsString(remembered);
        reselect = rememberedName && rememberedName[0] != 0 &&
                   (!obj->masterFiles || kArrayList_Count(obj->masterFiles) == 0);
    }

    const k32s op = TbxParam_AsInt(operation);
    if (op != TBX_CONTOUR_OPERATION_NONE)
        obj->pendingOperation = op;
    if (op == TBX_CONTOUR_OPERATION_SAVE || op == TBX_CONTOUR_OPERATION_DELETE)
        kCheck(TbxParam_SetInt(operation, TBX_CONTOUR_OPERATION_NONE));

    if (!kDirectory_Exists(MasterFolder))
        kCheck(kDirectory_Create(MasterFolder));
    if (op == TBX_CONTOUR_OPERATION_DELETE &&
        ThlDeleteFileInFileListWithPrefix(params, MasterFileParam, MasterFolder, MasterBaseName, MasterExtension) == kOK)
        TbxLogf("File deleted.");
    if (op == TBX_CONTOUR_OPERATION_SAVE)
        kCheck(SaveNewMasterFile(params));

    kCheck(ThlUpdateFileListWithPrefix(params, MasterFileParam, MasterFolder, TypeName, MasterExtension,
                                       &obj->masterFiles));
    // A remembered choice is found again by its name; only a plain name can select one of the listed files.
    if (reselect && IsPlainName(rememberedName))
        kCheck(ThlSelectFileInFileListWithPrefix(params, MasterFileParam, MasterFolder, TypeName, MasterExtension,
                                                 rememberedName));

    const k32s index = TbxParam_AsInt(Param(params, MasterFileParam));
    if (remembered && index >= 0 && (kSize)index < kArrayList_Count(obj->masterFiles))
        TbxParam_SetString(remembered, kString_Chars(*kArrayList_AtT(obj->masterFiles, (kSize)index, kString)));
    return kOK;
}

kStatus TbxSurfaceContourMatching_LoadMaster(TbxSurfaceContourMatchingClass* obj)
{
    kChar path[PathCapacity];
    MasterHeader header;

    if (!obj->masterFiles || kArrayList_Count(obj->masterFiles) == 0 ||
        (obj->loadedIndex == obj->selectedIndex && MasterCount(obj) > 0))
        return kOK;
    // An index outside the listing names no master.
    if (!kSuccess(SelectedPath(obj, path)))
        return kOK;
    if (!kFile_Exists(path))
    {
        obj->loadedIndex = obj->selectedIndex;
        return kOK;
    }

    if (!obj->master && !kSuccess(kArrayList_Construct(&obj->master, kTypeOf(k32f), 0, kObject_Alloc(obj))))
        return kOK;
    EmptyMaster(obj);
    if (!kSuccess(ReadMasterFile(path, obj->master, header, kObject_Alloc(obj))))
    {
        EmptyMaster(obj);
        return kOK;
    }
    // A file of another version carries no scale this tool can compare: it is of another setup.
    if (header.version != MasterVersion || header.scale.x != obj->scale.x || header.scale.y != obj->scale.y ||
        header.scale.z != obj->scale.z)
    {
        TbxLogf("%s", SetupMessage);
        EmptyMaster(obj);
    }
    else if (header.resolution != obj->angleResolution)
    {
        TbxLogf("%s", ResolutionMessage);
        EmptyMaster(obj);
    }
    else
        obj->loadedIndex = obj->selectedIndex;
    return kOK;
}

kStatus TbxSurfaceContourMatching_SaveMaster(TbxSurfaceContourMatchingClass* obj, kArrayList signature)
{
    kChar path[PathCapacity];

    // An index outside the listing names no file: nothing is saved.
    if (kSuccess(SelectedPath(obj, path)))
    {
        if (kSuccess(WriteMasterFile(path, signature, obj->scale, obj->angleResolution, kObject_Alloc(obj))))
            TbxLogf("Master file saved to %s.", path);
        else
            TbxLogf("Unable to save master file");
    }
    EmptyMaster(obj);
    obj->pendingOperation = TBX_CONTOUR_OPERATION_NONE;
    return kOK;
}

kStatus TbxSurfaceContourMatching_ClearMaster(TbxSurfaceContourMatchingClass* obj)
{
    EmptyMaster(obj);
    obj->pendingOperation = TBX_CONTOUR_OPERATION_NONE;
    return kOK;
}
