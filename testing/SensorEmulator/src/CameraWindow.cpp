// The camera window rule over the configuration's text. The emulator has no XML library: it finds elements
// by their tags, which is enough for the documents the SDK writes (no comments or CDATA around these tags).
#include <SensorEmulator/CameraWindow.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace SensorEmulator
{
namespace
{
// The content of the first element of that name within [from, to): its text between the start tag and
// the end tag. A self-closing element has no content and is skipped.
struct Span
{
    size_t begin;
    size_t end;
};

bool EndsName(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>' || c == '/';
}

std::optional<Span> FindElement(std::string_view text, std::string_view name, size_t from, size_t to)
{
    std::string open = "<" + std::string(name);
    std::string close = "</" + std::string(name) + ">";

    for (size_t at = text.find(open, from); at != std::string_view::npos && at < to; at = text.find(open, at + 1))
    {
        size_t afterName = at + open.size();
        if (afterName >= text.size() || !EndsName(text[afterName]))
            continue;
        size_t tagEnd = text.find('>', afterName);
        if (tagEnd == std::string_view::npos || tagEnd >= to)
            return std::nullopt;
        if (text[tagEnd - 1] == '/')
            continue;
        size_t end = text.find(close, tagEnd + 1);
        if (end == std::string_view::npos || end > to)
            return std::nullopt;
        return Span{tagEnd + 1, end};
    }
    return std::nullopt;
}

std::optional<double> Number(std::string_view text, Span span)
{
    std::string value(text.substr(span.begin, span.end - span.begin));
    char* end = nullptr;
    double number = std::strtod(value.c_str(), &end);
    if (end == value.c_str())
        return std::nullopt;
    return number;
}

struct Replacement
{
    Span span;
    std::string text;
};

// The window's width and height of one device, as replacements of the front camera's texts.
std::optional<std::pair<Replacement, Replacement>> DeviceWindow(std::string_view text, Span device,
                                                                const CameraWindowRule& rule)
{
    std::optional<Span> area = FindElement(text, "ActiveArea", device.begin, device.end);
    std::optional<Span> camera = FindElement(text, "FrontCamera", device.begin, device.end);
    if (!area || !camera)
        return std::nullopt;
    std::optional<Span> areaWidth = FindElement(text, "Width", area->begin, area->end);
    std::optional<Span> areaHeight = FindElement(text, "Height", area->begin, area->end);
    std::optional<Span> cameraWidth = FindElement(text, "Width", camera->begin, camera->end);
    std::optional<Span> cameraHeight = FindElement(text, "Height", camera->begin, camera->end);
    if (!areaWidth || !areaHeight || !cameraWidth || !cameraHeight)
        return std::nullopt;
    std::optional<double> width = Number(text, *areaWidth);
    std::optional<double> height = Number(text, *areaHeight);
    if (!width || !height)
        return std::nullopt;
    return std::pair{Replacement{*cameraWidth, std::to_string(rule.Side(*width))},
                     Replacement{*cameraHeight, std::to_string(rule.Side(*height))}};
}
} // namespace

uint32_t CameraWindowRule::Side(double areaSide) const
{
    double pixels = std::round(areaSide * pixelsPerUnit);
    if (!(pixels > 0))
        return 0;
    pixels = std::min(pixels, 1e9); // far beyond any camera
    uint32_t whole = static_cast<uint32_t>(pixels);
    return step == 0 ? whole : (whole + step - 1) / step * step;
}

std::optional<std::string> DeriveCameraWindows(std::string_view document, const CameraWindowRule& rule)
{
    std::vector<Replacement> replacements;
    for (size_t from = 0;;)
    {
        std::optional<Span> device = FindElement(document, "Device", from, document.size());
        if (!device)
            break;
        if (auto window = DeviceWindow(document, *device, rule))
        {
            replacements.push_back(window->first);
            replacements.push_back(window->second);
        }
        from = device->end;
    }
    if (replacements.empty())
        return std::nullopt;

    std::string derived(document);
    // Back to front, so the earlier spans keep their places (width and height of one camera in either order).
    std::sort(replacements.begin(), replacements.end(),
              [](const Replacement& a, const Replacement& b) { return a.span.begin > b.span.begin; });
    for (const Replacement& replacement : replacements)
        derived.replace(replacement.span.begin, replacement.span.end - replacement.span.begin, replacement.text);
    return derived;
}
} // namespace SensorEmulator
