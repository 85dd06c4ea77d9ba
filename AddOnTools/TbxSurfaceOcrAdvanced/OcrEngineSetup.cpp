// The start of a run: the configuration copied into the instance, and the recognition engine set up again
// when one of the settings it depends on changed. A set-up writes the engine's configuration file "bazaar"
// (dictionary switches and the user-patterns file) and the user-patterns file into the engine's data folder.
#include "TbxSurfaceOcrAdvanced.h"

#include "CheckedCall.h"
#include "OcrParameterTable.h"

#include <Basis/Io/kDirectory.h>
#include <Basis/Io/kFile.h>
#include <tesseract/baseapi.h>

#include <algorithm>

namespace
{
const kChar* const updateFiles = "UpdateTessConfigFiles";
const kChar* const start = "TbxSurfaceOcrAdvanced_VStart";

// Paths of the data folder's files are formed in buffers of this size.
constexpr kSize pathCapacity = 256;

char bazaarName[] = "bazaar";
char* bazaarConfig[] = {bazaarName};

// The engine's configuration files as set-up hands them to the engine.
struct ConfigFiles
{
    char** names = nullptr;
    int count = 0;
};

void Format(kChar* path, const kChar* format, const kChar* text)
{
    ToolCheckCall(updateFiles, kStrPrintf(path, pathCapacity, format, text));
}

void EnsureFolder(const kChar* path)
{
    if (kDirectory_Exists(path))
        return;
    ToolCheckCall(updateFiles, kDirectory_Create(path));
    ToolCheckCall(updateFiles, kLogf("Folder %s created.", path));
}

// A text file opened for writing (replacing what it held); closed when it goes out of scope.
class TextFile
{
public:
    explicit TextFile(const kChar* path)
    {
        ToolCheckCall(updateFiles, kFile_Construct(&file, path, kFILE_MODE_WRITE, kNULL));
    }
    ~TextFile()
    {
        kObject_Destroy(file);
    }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    void Write(const kChar* text)
    {
        ToolCheckCall(updateFiles, kStream_Write(file, text, kStrLength(text)));
    }
    // Writes out what is buffered; a failure to do so is the set-up's failure.
    void Close()
    {
        ToolCheckCall(updateFiles, kFile_Close(file));
    }

private:
    kFile file = kNULL;
};

// Writes the engine's configuration files for the dictionary switch and the pattern (null: none given)
// into the data folder D: "D/configs/bazaar" and, with a pattern, "D/eng.user-patterns". Without anything
// to configure (dictionary on, no pattern) nothing is written and the engine gets no configuration file.
ConfigFiles UpdateTessConfigFiles(const kChar* dataDir, bool useDictionary, const kChar* pattern)
{
    kChar configsDir[pathCapacity];
    kChar bazaarPath[pathCapacity];
    kChar patternsPath[pathCapacity];

    if (useDictionary && !pattern)
        return {};

    EnsureFolder(dataDir);
    Format(configsDir, "%s/configs", dataDir);
    EnsureFolder(configsDir);

    Format(bazaarPath, "%s/bazaar", configsDir);
    TextFile bazaar(bazaarPath);
    if (!useDictionary)
    {
        bazaar.Write("load_system_dawg     F\n");
        bazaar.Write("load_freq_dawg       F\n");
    }
    if (pattern)
    {
        Format(patternsPath, "%s/eng.user-patterns", dataDir);
        bazaar.Write("user_patterns_file     ");
        bazaar.Write(patternsPath);
        bazaar.Write("\n");

        TextFile patterns(patternsPath);
        patterns.Write(pattern);
        patterns.Write("\n");
        patterns.Close();
    }
    bazaar.Close();
    return {bazaarConfig, 1};
}

// Sets the engine up from scratch; failures of the file writer pass on as exceptions. Whether the engine
// could be initialised is kept in engineReady: an engine whose initialisation failed (missing language data)
// crashes when it is asked to recognise, so it is then never handed an image.
void InitTessEngine(tesseract::TessBaseAPI* engine, kBool* engineReady, const kChar* dataDir, k32s languageMode,
                    const kChar* charList, const kChar* pattern, k32s pageSegMode, k32s engineMode,
                    bool useDictionary)
{
    engine->End();
    *engineReady = kFALSE;

    const ConfigFiles configs = UpdateTessConfigFiles(dataDir, useDictionary, pattern);
    const kChar* language = languageMode == OCR_LANGUAGE_NUMERIC ? "digits" : "eng";

    *engineReady = engine->Init(dataDir, language, (tesseract::OcrEngineMode)engineMode, configs.names,
                                configs.count, nullptr, nullptr, false) == 0;
    if (languageMode == OCR_LANGUAGE_WHITELIST)
        engine->SetVariable("tessedit_char_whitelist", charList);
    else if (languageMode == OCR_LANGUAGE_BLACKLIST)
        engine->SetVariable("tessedit_char_blacklist", charList);
    engine->SetPageSegMode((tesseract::PageSegMode)pageSegMode);
}

// The engine's settings in the configuration.
struct EngineSettings
{
    k32s languageMode;
    const kChar* charList;
    const kChar* pattern;
    bool useDictionary;
    k32s pageSegMode;
    k32s engineMode;
};

EngineSettings ReadEngineSettings(TbxParams params)
{
    EngineSettings settings{};

    settings.languageMode = TbxParam_AsInt(TbxParams_Find(params, "LanguageMode"));
    settings.useDictionary = TbxParam_AsBool(TbxParams_Find(params, "UseDictionary"));
    settings.engineMode = TbxParam_AsInt(TbxParams_Find(params, "OcrEngineMode"));
    settings.pageSegMode = TbxParam_AsInt(TbxParams_Find(params, "PageSegmentationMode"));
    settings.charList = settings.languageMode == OCR_LANGUAGE_WHITELIST
                            ? TbxParam_AsString(TbxParams_Find(params, "Whitelist"))
                        : settings.languageMode == OCR_LANGUAGE_BLACKLIST
                            ? TbxParam_AsString(TbxParams_Find(params, "Blacklist"))
                            : "";
    settings.pattern = TbxParam_AsString(TbxParams_Find(params, "Pattern"));
    return settings;
}

const kChar* TextOrEmpty(const kChar* text)
{
    return text ? text : "";
}

bool EngineSettingsChanged(const TbxSurfaceOcrAdvancedClass* obj, const EngineSettings& settings)
{
    return settings.languageMode != obj->languageMode ||
           kStrCompare(TextOrEmpty(settings.charList), obj->charList) != 0 ||
           kStrCompare(TextOrEmpty(settings.pattern), obj->pattern) != 0 ||
           settings.useDictionary != (obj->useDictionary != kFALSE) || settings.pageSegMode != obj->pageSegMode ||
           settings.engineMode != obj->engineMode;
}

// The filters in use. A stored count outside the options (the kit checks only what a user enters) is kept
// within the five filters the instance holds.
void ReadFilters(TbxSurfaceOcrAdvancedClass* obj, TbxParams params)
{
    const k32s count =
        TbxParam_AsBool(TbxParams_Find(params, "MorphFilter")) ? TbxParam_AsInt(TbxParams_Find(params, "FilterCount")) : 0;

    obj->filterCount = std::clamp<k32s>(count, 0, OCR_FILTER_COUNT);
    for (k32s i = 0; i < obj->filterCount; ++i)
    {
        for (const OcrParams::Row& row : OcrParams::perFilter)
        {
            kChar name[OcrParams::nameCapacity];

            ToolCheckCall(start, kStrPrintf(name, sizeof(name), row.name, i));
            obj->filters[i].*row.field = TbxParam_AsInt(TbxParams_Find(params, name));
        }
    }
}

void Start(TbxSurfaceOcrAdvancedClass* obj)
{
    TbxTool tool = (TbxTool)obj;
    TbxToolCfg config = TbxTool_Config(tool);
    TbxParams params = TbxToolCfg_Parameters(config);
    const EngineSettings engine = ReadEngineSettings(params);

    if (EngineSettingsChanged(obj, engine))
        InitTessEngine(obj->engine, &obj->engineReady, obj->tessdataDir, engine.languageMode, engine.charList, engine.pattern,
                       engine.pageSegMode, engine.engineMode, engine.useDictionary);
    obj->pageSegMode = engine.pageSegMode;
    obj->engineMode = engine.engineMode;
    obj->languageMode = engine.languageMode;
    obj->useDictionary = engine.useDictionary ? kTRUE : kFALSE;
    ToolCheckCall(start, kStrCopy(obj->charList, sizeof(obj->charList), TextOrEmpty(engine.charList)));
    ToolCheckCall(start, kStrCopy(obj->pattern, sizeof(obj->pattern), TextOrEmpty(engine.pattern)));

    ToolCheckCall(start, ThlFlexibleRegionUniformSurfaceHelper_Start(tool, &obj->region,
                                                                     TbxSurfaceOcrAdvanced_FlexRegCallback));

    obj->source = TbxToolCfg_Source(config);
    obj->dataType = TbxParam_AsInt(TbxParams_Find(params, "DataType"));
    obj->thresholdMode = TbxParam_AsInt(TbxParams_Find(params, "ThresholdMode"));
    if (obj->thresholdMode == OCR_THRESHOLD_LOCAL)
    {
        obj->halfWindowSize = TbxParam_AsInt(TbxParams_Find(params, "HalfWindowSize"));
        obj->thresholdMultiplier = TbxParam_AsFloat(TbxParams_Find(params, "ThresholdMultiplier"));
    }
    else if (obj->thresholdMode == OCR_THRESHOLD_FIXED)
        obj->threshold = TbxParam_AsInt(TbxParams_Find(params, "Threshold"));

    ReadFilters(obj, params);

    obj->borderSize = TbxParam_AsInt(TbxParams_Find(params, "BorderSize"));
    obj->lightOnDark = TbxParam_AsBool(TbxParams_Find(params, "LightOnDark"));
    obj->scaleFactor = TbxParam_AsFloat(TbxParams_Find(params, "ScaleFactor"));
    obj->useValidation = TbxParam_AsBool(TbxParams_Find(params, "UseValidation"));
    if (obj->useValidation)
        ToolCheckCall(start, kStrCopy(obj->validation, sizeof(obj->validation),
                                      TbxParam_AsString(TbxParams_Find(params, "Validation"))));

    obj->diagnosticImageIndex = (kSize)TbxTool_DataOutputIndexByType(tool, "DiagnosticImage");
    obj->outputStringIndex = (kSize)TbxTool_DataOutputIndexByType(tool, "OutputString");
}
} // namespace

kStatus TbxSurfaceOcrAdvanced_VStart(TbxTool tool)
{
    TbxSurfaceOcrAdvancedClass* obj = kCast(TbxSurfaceOcrAdvanced, tool);

    ToolCheck::Guarded([&] { Start(obj); });
    return kOK;
}
