// Internal side of the seam that shows a test every document text read or written.
#ifndef BASIS_LIB_XML_OBSERVER_H
#define BASIS_LIB_XML_OBSERVER_H

#include <Basis/BasisDef.h>

namespace BasisLib
{
// Hands the text to the observer a test set, if any.
void ObserveXml(bool written, const void* data, kSize size);
} // namespace BasisLib

#endif
