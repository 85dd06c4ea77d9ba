// The test seam that hands every document text read or written to an observer (BasisTest/kXmlObserver.h).
#include "XmlObserver.h"

#include <BasisTest/kXmlObserver.h>

namespace
{
BasisTestXmlFx observer = nullptr;
kPointer observerReceiver = nullptr;
} // namespace

kStatus BasisTest_ObserveXml(BasisTestXmlFx fx, kPointer receiver)
{
    observer = fx;
    observerReceiver = receiver;
    return kOK;
}

namespace BasisLib
{
void ObserveXml(bool written, const void* data, kSize size)
{
    if (observer)
        observer(observerReceiver, written, data, size);
}
} // namespace BasisLib
