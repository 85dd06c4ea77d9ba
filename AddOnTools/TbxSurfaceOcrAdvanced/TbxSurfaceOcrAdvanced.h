/*
 * The character recognition tool: characters raised, engraved or printed on one flexible region of a
 * surface, read by the Tesseract engine from a clean 1-bit image of the region's heights or intensities.
 * It publishes the text, a comparison with an expected text, the image the engine worked on and the time
 * the frame took.
 */
#ifndef TBX_SURFACE_OCR_ADVANCED_H
#define TBX_SURFACE_OCR_ADVANCED_H

#include <RoPlugin/ToolClass.h>
#include <TbxHelperLib/ThlFlexibleRegion.h>

namespace tesseract
{
class TessBaseAPI;
}

#define OCR_FILTER_COUNT 5
#define OCR_TEXT_CAPACITY 256
#define OCR_DATA_DIR_CAPACITY 1024

/* Filter kinds of the refinement filters. */
typedef enum OcrFilterKind
{
    OCR_FILTER_CLOSE = 0,
    OCR_FILTER_OPEN = 1,
    OCR_FILTER_ERODE = 2,
    OCR_FILTER_DILATE = 3,
    OCR_FILTER_WIDTH_RANGE = 4,
    OCR_FILTER_HEIGHT_RANGE = 5,
    OCR_FILTER_AREA_RANGE = 6
} OcrFilterKind;

typedef enum OcrLanguageMode
{
    OCR_LANGUAGE_ALPHANUMERIC = 0,
    OCR_LANGUAGE_NUMERIC = 1,
    OCR_LANGUAGE_WHITELIST = 2,
    OCR_LANGUAGE_BLACKLIST = 3
} OcrLanguageMode;

typedef enum OcrThresholdMode
{
    OCR_THRESHOLD_OTSU = 0,
    OCR_THRESHOLD_LOCAL = 1,
    OCR_THRESHOLD_FIXED = 2
} OcrThresholdMode;

typedef enum OcrDataType
{
    OCR_DATA_HEIGHTMAP = 0,
    OCR_DATA_INTENSITY = 1
} OcrDataType;

/* One refinement filter. */
typedef struct RefineFilter
{
    k32s type; /* OcrFilterKind */
    k32s minWidth;
    k32s maxWidth;
    k32s minHeight;
    k32s maxHeight;
    k32s minArea;
    k32s maxArea;
    k32s kernelSizeX;
    k32s kernelSizeY;
} RefineFilter;

typedef struct TbxSurfaceOcrAdvancedClass
{
    TbxToolClass base;
    k32s source;                                 /* data source, the key of the frame's input item */
    k32s dataType;                               /* OcrDataType */
    ThlFlexibleRegionUniformSurfaceInOut region; /* the region helper's state of the one region */
    kBool lightOnDark;
    k64f scaleFactor;
    k32s borderSize; /* pixels */
    kBool useDictionary;
    kBool useValidation;
    k32s languageMode; /* of the last engine set-up; -1 before the first */
    k32s pageSegMode;  /* of the last engine set-up */
    k32s engineMode;   /* of the last engine set-up */
    kChar validation[OCR_TEXT_CAPACITY];
    kChar charList[OCR_TEXT_CAPACITY]; /* of the last engine set-up */
    kChar pattern[OCR_TEXT_CAPACITY];  /* of the last engine set-up */
    k32s thresholdMode;                /* OcrThresholdMode */
    k32s halfWindowSize;
    k64f thresholdMultiplier;
    k32s threshold;
    k32s filterCount; /* filters in use: 0 while the refinement is off */
    RefineFilter filters[OCR_FILTER_COUNT];
    tesseract::TessBaseAPI* engine;
    kChar tessdataDir[OCR_DATA_DIR_CAPACITY]; /* canonical path of the engine's data folder */
    kSize outputStringIndex;
    kSize diagnosticImageIndex;
    kBool engineReady; /* the last set-up initialised the engine: only then is it handed images */
} TbxSurfaceOcrAdvancedClass;

RoDeclareToolClass(TbxSurfaceOcrAdvanced)

kBeginHeader()

const kChar* TbxSurfaceOcrAdvanced_VName(void);
kStatus TbxSurfaceOcrAdvanced_VDescribe(TbxToolInfo info);
kStatus TbxSurfaceOcrAdvanced_VInit(TbxTool tool, kType type, kAlloc alloc);
kStatus TbxSurfaceOcrAdvanced_VRelease(TbxTool tool);
kStatus TbxSurfaceOcrAdvanced_VNewToolConfigInstanced(TbxTool tool, TbxToolCfg config);
kStatus TbxSurfaceOcrAdvanced_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config);
kStatus TbxSurfaceOcrAdvanced_VStart(TbxTool tool);
kStatus TbxSurfaceOcrAdvanced_VStop(TbxTool tool);
kStatus TbxSurfaceOcrAdvanced_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output);

kEndHeader()

/* The customisation of the flexible region: one region, its rectangle named "Region". */
void TbxSurfaceOcrAdvanced_FlexRegCallback(ThlFlexibleRegionUniformSurfaceCustomizedParams* params);

#endif
