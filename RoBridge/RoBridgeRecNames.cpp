// Stream names of the recording: the names of message types and data sources, and the section name of
// a stream.
#include <RoBridge/RoBridgeRec.h>

#include <string_view>

namespace
{
struct Name
{
    k32s key;
    std::string_view text;
};

// X(key, text) of the message types and of the data sources that stream names use.
#define RO_BRIDGE_REC_TYPE_NAMES(X) X(-1, "None") X(5, "Main.Raw[1]") X(7, "Profile.Resampled") X(8, "Surface") X(28, "Surface")
#define RO_BRIDGE_REC_SOURCE_NAMES(X)                                                                            \
    X(-1, "None") X(0, "Top") X(1, "Bottom") X(2, "TopLeft") X(3, "TopRight") X(4, "TopBottom") X(5, "LeftRight") \
        X(100, "GridBase")
#define RO_BRIDGE_REC_NAME(KEY, TEXT) {KEY, TEXT},

constexpr Name typeMap[] = {RO_BRIDGE_REC_TYPE_NAMES(RO_BRIDGE_REC_NAME)};
constexpr Name sourceMap[] = {RO_BRIDGE_REC_SOURCE_NAMES(RO_BRIDGE_REC_NAME)};

// The text of the key; empty when the table lacks it.
template <size_t N>
std::string_view Lookup(const Name (&table)[N], k32s key)
{
    for (const Name& name : table)
        if (name.key == key)
            return name.text;
    return {};
}

// The sensor index of a source: grid sources from 100, side sources from 2, the others themselves.
k32s SourceIndex(k32s source)
{
    return source > 99 ? source - 100 : source >= 2 ? source - 2 : source;
}
} // namespace

std::string TypeSourceSection(RoDataMessageType type, RoDataSource source, k32s)
{
    k32s index = SourceIndex(source);
    switch (type)
    {
    case RO_DATA_MESSAGE_TYPE_SURFACE:
    case RO_DATA_MESSAGE_TYPE_SURFACE_POINT_CLOUD:
        return std::string(Lookup(typeMap, type)) + "." + std::string(Lookup(sourceMap, source));
    case RO_DATA_MESSAGE_TYPE_RESAMPLED_PROFILE:
        return std::string(Lookup(typeMap, type)) + "." + std::to_string(index);
    case RO_DATA_MESSAGE_TYPE_PROFILE:
        return index == 0 ? "Main.Raw[1]" : index == 1 ? "Buddy.Raw[1]" : "Raw." + std::to_string(index) + ".0[1]";
    default:
        return "";
    }
}
