// The character recognition tool's frame: the region's image through the pipeline to the engine, and the
// text, the comparison, the engine's image, the labels and the time as outputs.
#include "OcrPipeline.h"

#include "CheckedCall.h"
#include "MeasurementOutput.h"

#include <Basis/Data/kArray2.h>
#include <Basis/Threads/kTimer.h>
#include <TbxHelperLib/ThlOutput.h>
#include <tesseract/baseapi.h>

#include <algorithm>
#include <memory>
#include <string>

using Ocr::Holder;
using Ocr::PixHolder;

namespace
{
const kChar* const process = "TbxSurfaceOcrAdvanced_VProcess";

constexpr kSize timeIndex = 0;
constexpr kSize comparisonIndex = 1;

// The engine's text, released with the frame.
struct TextDeleter
{
    void operator()(char* text) const { delete[] text; }
};
using Text = std::unique_ptr<char[], TextDeleter>;

// Removes the line feeds at the end of the text.
void TrimTrailingNewlines(char* text)
{
    if (!text)
        return;
    for (kSize n = kStrLength(text); n > 0 && text[n - 1] == '\n'; --n)
        text[n - 1] = '\0';
}

// The two texts are equal once every blank and line feed is removed from both.
bool CompareValidation(const char* text, const char* expected)
{
    auto strip = [](const char* value) {
        std::string kept(value);
        kept.erase(std::remove_if(kept.begin(), kept.end(), [](char c) { return c == ' ' || c == '\n'; }),
                   kept.end());
        return kept;
    };
    return strip(text) == strip(expected);
}

// A label at the position showing the text, "[NULL]" for none, in a new graphic made with the tool object's
// allocator.
kStatus AddTextLabelGraphic(TbxTool tool, TbxGraphic* graphic, const char* text, const kPoint3d64f& position)
{
    kAlloc allocator = kObject_Alloc(tool);
    TbxGraphicLabel label = kNULL;
    TbxGraphic created = kNULL;
    kStatus status = TbxGraphicLabel_Construct(&label, allocator);

    if (kSuccess(status))
        status = TbxGraphic_Construct(&created, allocator);
    if (kSuccess(status))
        status = TbxGraphicLabel_SetPosition(label, position.x, position.y, position.z);
    if (kSuccess(status))
        status = TbxGraphicLabel_SetText(label, (!text || kStrEquals(text, "")) ? "[NULL]" : text);
    if (kSuccess(status))
        status = TbxGraphic_AddLabel(created, label);
    if (!kSuccess(status))
    {
        kObject_Destroy(label);
        kObject_Destroy(created);
        return status;
    }
    *graphic = created;
    return kOK;
}

// The label of the text with the region's outline, as the rendering of the output.
void OutputLabel(TbxSurfaceOcrAdvancedClass* obj, TbxToolInput input, TbxToolOutput output, kSize index,
                 const char* text, const kPoint3d64f& position)
{
    TbxTool tool = (TbxTool)obj;
    TbxGraphic graphic = kNULL;

    ToolCheckCall(process, AddTextLabelGraphic(tool, &graphic, text, position));
    kStatus status = ThlFlexibleRegionUniformSurfaceHelper_AddGraphic(tool, input, obj->region, &graphic);
    if (kSuccess(status))
        status = TbxToolOutput_SetRendering(output, index, graphic);
    if (!kSuccess(status))
    {
        kObject_Destroy(graphic);
        ToolRaise(process, status);
    }
}

template <typename T>
Holder Pix1ToArray(PIX* image, kType type, kAlloc allocator, T set, const kChar* function)
{
    const l_int32 width = pixGetWidth(image);
    const l_int32 height = pixGetHeight(image);
    const l_int32 wordsPerLine = pixGetWpl(image);
    const l_uint32* data = pixGetData(image);
    Holder array;

    ToolCheckCall(function, kArray2_Construct(&array, type, (kSize)height, (kSize)width, allocator));
    for (l_int32 r = 0; r < height; ++r)
    {
        const l_uint32* line = data + r * wordsPerLine;
        T* out = (T*)kArray2_DataAt(array.Get(), r, 0);
        for (l_int32 c = 0; c < width; ++c)
            out[c] = GET_DATA_BIT(line, c) ? set : (T)0;
    }
    return array;
}

// The engine's image as arrays (rows = height, columns = width): set bits 255, clear bits 0.
Holder Pix1ToArray8u(PIX* image, kAlloc allocator)
{
    return Pix1ToArray<k8u>(image, kTypeOf(k8u), allocator, 255, "Pix1ToArray8u");
}

// The same with set bits 1.
Holder Pix1ToArray16s(PIX* image, kAlloc allocator)
{
    return Pix1ToArray<k16s>(image, kTypeOf(k16s), allocator, 1, "Pix1ToArray16s");
}

// The frame's pipeline and outputs up to the time; the images stay with the caller, which destroys them.
void Process(TbxSurfaceOcrAdvancedClass* obj, TbxToolInput input, TbxToolOutput output, PixHolder& grey,
             PixHolder& binary, PixHolder& engineImage)
{
    TbxTool tool = (TbxTool)obj;
    TbxToolCfg config = TbxTool_Config(tool);
    TbxInputItem item = TbxToolInput_Find(input, obj->source);
    kPoint3d64f origin{}, labelPosition{};

    if (!item)
        ToolRaise(process, kERROR_PARAMETER);
    ToolCheckCall(process, ThlFlexibleRegionUniformSurfaceHelper_Process(tool, input, obj->region, kTRUE,
                                                                         obj->source, 0));

    Holder image = ExtractInput(obj, input, &origin, &labelPosition);
    if (!image.Get())
        ToolRaise(process, kOK);

    kPoint3d64f spacing = TbxDataInfo_Scale(TbxInputItem_Info(item));
    if (spacing.x != spacing.y || obj->scaleFactor != 1)
        image = ResizeArray8(image.Get(), obj->scaleFactor, &spacing);

    grey = Array8uToPix(image.Get());
    binary = ApplyThreshold(obj, grey.get());
    RefineBinary(obj, binary);

    // Without a binary image the engine is not asked: it would read the image of an earlier frame. An engine
    // that could not be initialised is not asked either: it would crash.
    Text text;
    Holder heights, intensities;
    if (binary && obj->engineReady)
    {
        obj->engine->SetImage(binary.get());
        text.reset(obj->engine->GetUTF8Text());
        TrimTrailingNewlines(text.get());
        engineImage.reset(obj->engine->GetThresholdedImage());
        if (engineImage)
        {
            intensities = Pix1ToArray8u(engineImage.get(), TbxTool_MessageAlloc(tool));
            heights = Pix1ToArray16s(engineImage.get(), TbxTool_MessageAlloc(tool));
        }
    }

    // The binary image carries a border of borderSize pixels.
    origin.x -= obj->borderSize * spacing.x;
    origin.y -= obj->borderSize * spacing.y;
    ToolCheckCall(process, ThlCreateSurfaceAndIntensity(item, output, obj->diagnosticImageIndex, heights.Get(),
                                                        intensities.Get(), &origin, &spacing, kNULL));

    if (obj->useValidation && text)
        ToolCheckCall(process, OutputMeasurementValue(config, comparisonIndex,
                                                      CompareValidation(text.get(), obj->validation) ? 1 : 0, kTRUE,
                                                      output));
    else
        ToolCheckCall(process, OutputMeasurementValue(config, comparisonIndex, 0, kFALSE, output));

    ToolCheckCall(process, ThlSendOutputString(tool, obj->outputStringIndex, text.get(), output));

    OutputLabel(obj, input, output, timeIndex, text.get(), labelPosition);
    if (obj->useValidation)
        OutputLabel(obj, input, output, comparisonIndex, text.get(), labelPosition);
}
} // namespace

kStatus TbxSurfaceOcrAdvanced_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    TbxSurfaceOcrAdvancedClass* obj = kCast(TbxSurfaceOcrAdvanced, tool);
    const k64u t0 = kTimer_Now();
    PixHolder grey, binary, engineImage;

    ToolCheck::Guarded([&] { Process(obj, input, output, grey, binary, engineImage); });

    const k64f elapsed = (k64f)(kTimer_Now() - t0) / 1000.0;
    return OutputMeasurementValue(TbxTool_Config(tool), timeIndex, elapsed, kTRUE, output);
}
