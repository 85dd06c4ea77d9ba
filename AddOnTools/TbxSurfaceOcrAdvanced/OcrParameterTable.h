// The character recognition tool's parameters as data: the description, the configuration rules and the
// start read them from these rows. Every parameter is optional. The nine per-filter rows stand once for
// each filter i: "%d" in a name is i, in the filter kind's label i + 1.
#ifndef TBX_SURFACE_OCR_PARAMETER_TABLE_H
#define TBX_SURFACE_OCR_PARAMETER_TABLE_H

#include "TbxSurfaceOcrAdvanced.h"

#include <span>

namespace OcrParams
{
// Describes each setting of the tool as a constant row with its key, label, type, default, limits
// and choices. The rows stand in three tables, because those in perFilter are repeated for each
// filter while those in leading and trailing occur once. ReadFilters in the start code formats a
// per-filter key with the filter's index and stores the value through the row's member pointer.
// Uses tells which of these rows matter for a filter's kind. The keys must match the strings by
// which the start code looks parameters up.
struct Option
{
    k32s value;
    const kChar* label;
};

struct Limit
{
    // A flag of its own, because 0 is a real limit for some rows: Threshold has at(0), while
    // DataType has none.
    bool set;
    k64f value;
};

constexpr Limit none{false, 0};
constexpr Limit at(k64f value)
{
    return {true, value};
}

// Which filter kinds show a per-filter parameter.
enum class FilterUse
{
    Always,     // the kind itself
    Morphology, // close, open, erode, dilate
    Width,
    Height,
    Area
};

struct Row
{
    // The lookup key. In perFilter it is a format whose argument counts from 0, so "MinWidth%d"
    // becomes "MinWidth0" for the first filter.
    const kChar* name;
    const kChar* label;
    TbxParamKind kind;
    // Booleans are given as 0 or 1, and rows with options give the option's value, not its
    // position.
    k64f number;       // default of integer, float and boolean rows
    const kChar* text; // default of text rows
    Limit min;
    Limit max;
    const kChar* units;
    // Refers to one of the constant arrays below without copying it, so it must not be given a
    // temporary. Empty for rows without a fixed choice; rows with options set no limits.
    std::span<const Option> options;
    // Null in leading and trailing. ReadFilters writes through it without a test, so each row in
    // perFilter needs a field, and its value is read as an integer.
    k32s RefineFilter::*field; // per-filter rows: the filter's field
    FilterUse use;             // per-filter rows: the kinds that show it
};

constexpr Option dataTypes[] = {{OCR_DATA_HEIGHTMAP, "Heightmap"}, {OCR_DATA_INTENSITY, "Intensity"}};
// The mode decides what the start reads: HalfWindowSize and ThresholdMultiplier for Local,
// Threshold for Fixed, none of these for Otsu.
constexpr Option thresholdModes[] = {
    {OCR_THRESHOLD_OTSU, "Otsu"}, {OCR_THRESHOLD_LOCAL, "Local"}, {OCR_THRESHOLD_FIXED, "Fixed"}};
// There is no 0 here: filtering is turned off with MorphFilter, which makes the start use a count
// of 0. More entries would need more filters in the instance, as the start clamps the count to
// OCR_FILTER_COUNT.
constexpr Option filterCounts[] = {{1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}, {5, "5"}};
constexpr Option filterKinds[] = {{OCR_FILTER_CLOSE, "Close"},
                                  {OCR_FILTER_OPEN, "Open"},
                                  {OCR_FILTER_ERODE, "Erode"},
                                  {OCR_FILTER_DILATE, "Dilate"},
                                  {OCR_FILTER_WIDTH_RANGE, "Width Range"},
                                  {OCR_FILTER_HEIGHT_RANGE, "Height Range"},
                                  {OCR_FILTER_AREA_RANGE, "Area Range"}};
// Numeric makes the set-up load the "digits" language, the others "eng". Whitelist and Blacklist
// also pass on the character list of the same name.
constexpr Option languageModes[] = {{OCR_LANGUAGE_ALPHANUMERIC, "Alphanumeric"},
                                    {OCR_LANGUAGE_NUMERIC, "Numeric"},
                                    {OCR_LANGUAGE_WHITELIST, "Whitelist"},
                                    {OCR_LANGUAGE_BLACKLIST, "Blacklist"}};
// The set-up casts these values straight to tesseract::OcrEngineMode, so they must equal the
// library's own numbers.
constexpr Option engineModes[] = {
    {0, "OEM_TESSERACT_ONLY"}, {1, "OEM_LSTM_ONLY"}, {2, "OEM_TESSERACT_LSTM_COMBINED"}};
// Cast to tesseract::PageSegMode in the same way. The default in trailing is 7, a single line of
// text.
constexpr Option pageSegModes[] = {{0, "PSM_OSD_ONLY"},
                                   {1, "PSM_AUTO_OSD"},
                                   {2, "PSM_AUTO_ONLY"},
                                   {3, "PSM_AUTO"},
                                   {4, "PSM_SINGLE_COLUMN"},
                                   {5, "PSM_SINGLE_BLOCK_VERT_TEXT"},
                                   {6, "PSM_SINGLE_BLOCK"},
                                   {7, "PSM_SINGLE_LINE"},
                                   {8, "PSM_SINGLE_WORD"},
                                   {9, "PSM_CIRCLE_WORD"},
                                   {10, "PSM_SINGLE_CHAR"},
                                   {11, "PSM_SPARSE_TEXT"},
                                   {12, "PSM_SPARSE_TEXT_OSD"},
                                   {13, "PSM_RAW_LINE"}};

constexpr TbxParamKind INT = TBX_PARAM_KIND_INT;
constexpr TbxParamKind FLOAT = TBX_PARAM_KIND_FLOAT;
constexpr TbxParamKind BOOL = TBX_PARAM_KIND_BOOL;
constexpr TbxParamKind TEXT = TBX_PARAM_KIND_STRING;

// Before the filters.
constexpr Row leading[] = {
    {"DataType", "Data Type", INT, 0, nullptr, none, none, nullptr, dataTypes, nullptr, FilterUse::Always},
    {"LightOnDark", "Light on dark / Raised", BOOL, 1, nullptr, none, none, nullptr, {}, nullptr, FilterUse::Always},
    {"ScaleFactor", "Scale Factor", FLOAT, 1, nullptr, at(0.01), at(100), nullptr, {}, nullptr, FilterUse::Always},
    {"ThresholdMode", "Threshold Mode", INT, 0, nullptr, none, none, nullptr, thresholdModes, nullptr,
     FilterUse::Always},
    {"HalfWindowSize", "Half Window Size", INT, 15, nullptr, at(2), none, "pts", {}, nullptr, FilterUse::Always},
    {"ThresholdMultiplier", "Threshold Multiplier", FLOAT, 1, nullptr, at(0), at(10), nullptr, {}, nullptr,
     FilterUse::Always},
    {"Threshold", "Threshold", INT, 128, nullptr, at(0), at(255), nullptr, {}, nullptr, FilterUse::Always},
    {"MorphFilter", "Refine Binary", BOOL, 0, nullptr, none, none, nullptr, {}, nullptr, FilterUse::Always},
    {"FilterCount", "Filter Count", INT, 1, nullptr, none, none, nullptr, filterCounts, nullptr, FilterUse::Always},
};

// Once per filter, in this order.
constexpr Row perFilter[] = {
    {"Filter%d", "Filter %d", INT, 0, nullptr, none, none, nullptr, filterKinds, &RefineFilter::type,
     FilterUse::Always},
    {"KernelSizeX%d", "Kernel Size X", INT, 3, nullptr, at(1), at(8), "pts", {}, &RefineFilter::kernelSizeX,
     FilterUse::Morphology},
    {"KernelSizeY%d", "Kernel Size Y", INT, 3, nullptr, at(1), at(8), "pts", {}, &RefineFilter::kernelSizeY,
     FilterUse::Morphology},
    {"MinWidth%d", "Min Width", INT, 30, nullptr, at(1), none, "pts", {}, &RefineFilter::minWidth, FilterUse::Width},
    {"MaxWidth%d", "Max Width", INT, 60, nullptr, at(1), none, "pts", {}, &RefineFilter::maxWidth, FilterUse::Width},
    {"MinHeight%d", "Min Height", INT, 30, nullptr, at(1), none, "pts", {}, &RefineFilter::minHeight,
     FilterUse::Height},
    {"MaxHeight%d", "Max Height", INT, 60, nullptr, at(1), none, "pts", {}, &RefineFilter::maxHeight,
     FilterUse::Height},
    {"MinArea%d", "Min Area", INT, 100, nullptr, at(1), none, "pts", {}, &RefineFilter::minArea, FilterUse::Area},
    {"MaxArea%d", "Max Area", INT, 1000, nullptr, at(1), none, "pts", {}, &RefineFilter::maxArea, FilterUse::Area},
};

// After the filters.
constexpr Row trailing[] = {
    {"LanguageMode", "Language Mode", INT, 0, nullptr, none, none, nullptr, languageModes, nullptr,
     FilterUse::Always},
    {"Whitelist", "Whitelist", TEXT, 0, "", none, none, nullptr, {}, nullptr, FilterUse::Always},
    {"Blacklist", "Blacklist", TEXT, 0, "", none, none, nullptr, {}, nullptr, FilterUse::Always},
    {"Pattern", "Pattern", TEXT, 0, "", none, none, nullptr, {}, nullptr, FilterUse::Always},
    {"OcrEngineMode", "Ocr Engine Mode", INT, 1, nullptr, none, none, nullptr, engineModes, nullptr,
     FilterUse::Always},
    {"MultiLines", "Multiple Lines", BOOL, 0, nullptr, none, none, nullptr, {}, nullptr, FilterUse::Always},
    {"PageSegmentationMode", "Page Segmentation Mode", INT, 7, nullptr, none, none, nullptr, pageSegModes, nullptr,
     FilterUse::Always},
    {"BorderSize", "Border Size", INT, 10, nullptr, at(1), at(200), "pts", {}, nullptr, FilterUse::Always},
    {"UseDictionary", "Use Dictionary", BOOL, 1, nullptr, none, none, nullptr, {}, nullptr, FilterUse::Always},
    {"UseValidation", "Use Validation", BOOL, 0, nullptr, none, none, nullptr, {}, nullptr, FilterUse::Always},
    {"Validation", "Validation", TEXT, 0, "", none, none, nullptr, {}, nullptr, FilterUse::Always},
};

// Per-filter names and labels are formatted into buffers of this size.
constexpr kSize nameCapacity = 128;

// Whether a filter of the kind uses the parameter.
constexpr bool Uses(FilterUse use, k32s kind)
{
    // This does not limit what is read: ReadFilters fetches all nine values for each filter,
    // whatever its kind.
    switch (use)
    {
    case FilterUse::Always:
        return true;
    case FilterUse::Morphology:
        // Relies on the numbering of the kinds: close, open, erode and dilate must stay at or
        // below OCR_FILTER_DILATE and the range kinds above it. A new kind numbered below it would
        // count as morphology and get the kernel sizes.
        return kind <= OCR_FILTER_DILATE;
    case FilterUse::Width:
        // Each range kind has its own pair of limits, so a width filter uses MinWidth and MaxWidth
        // but not the height or area rows.
        return kind == OCR_FILTER_WIDTH_RANGE;
    case FilterUse::Height:
        return kind == OCR_FILTER_HEIGHT_RANGE;
    case FilterUse::Area:
        return kind == OCR_FILTER_AREA_RANGE;
    }
    // Reached only for a value that has no case above; such a parameter counts as unused.
    return false;
}
} // namespace OcrParams

#endif
