// The element a configuration object read last, and the merge from it while it is current.
#include <RoRer/Config/RoRemembered.h>

#include <RoRer/RoConfig.h>

// Pairs a borrowed element with the sensor's document count and gives it out only while that count
// is unchanged. RoRemembered_Item makes the test, and the child lookup, the check and both merges
// go through it.
void RoRemembered_Set(RoRemembered* remembered, RoSensor sensor, kXml xml, kXmlItem item)
{
    remembered->xml = xml;
    remembered->xmlItem = item;
    remembered->xmlCount = RoSensor_ConfigDocumentCount(sensor);
}

void RoRemembered_Clear(RoRemembered* remembered)
{
    remembered->xml = kNULL;
    remembered->xmlItem = kNULL;
    remembered->xmlCount = 0;
}

kXmlItem RoRemembered_Item(const RoRemembered* remembered, RoSensor sensor)
{
    // Tested before the count, so that the 0 left by RoRemembered_Clear cannot pass for current
    // when the sensor's count is 0 too.
    if (!remembered->xml || !remembered->xmlItem)
        return kNULL;
    // With 3 stored and 4 now reported, the element belongs to an earlier document and null is
    // returned.
    return (remembered->xmlCount == RoSensor_ConfigDocumentCount(sensor)) ? remembered->xmlItem : kNULL;
}

kXmlItem RoRemembered_Child(const RoRemembered* remembered, RoSensor sensor, const kChar* name)
{
    kXmlItem item = RoRemembered_Item(remembered, sensor);

    return item ? kXml_Child(remembered->xml, item, name) : kNULL;
}

kStatus RoRemembered_RequireCurrent(const RoRemembered* remembered, RoSensor sensor)
{
    return RoRemembered_Item(remembered, sensor) ? kOK : kERROR_STATE;
}

kStatus RoRemembered_Merge(const RoRemembered* remembered, RoSensor sensor, kXml xml, kXmlItem item)
{
    kXmlItem source = RoRemembered_Item(remembered, sensor);

    return source ? RoUtils_XmlMerge(remembered->xml, source, xml, item) : kOK;
}

kStatus RoRemembered_MergeChild(const RoRemembered* remembered, RoSensor sensor, const kChar* name, kXml xml,
                                kXmlItem dstItem)
{
    kXmlItem source = RoRemembered_Child(remembered, sensor, name);

    // A child the element lacks is treated like a stale element: nothing to merge, and no error.
    return source ? RoUtils_XmlMerge(remembered->xml, source, xml, dstItem) : kOK;
}
