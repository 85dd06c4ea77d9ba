// What the property tree's units share inside the library: raising a located Ro::Exception.
#ifndef RO_API_PROPERTIES_SUPPORT_H
#define RO_API_PROPERTIES_SUPPORT_H

#include <RoApi/Exceptions/Exception.h>

// Throws Ro::Exception located at the calling line, with STATUS and no message (the status's name).
#define RoPropertiesRaise(STATUS, FUNCTION) throw Ro::Exception(__LINE__, __FILE__, (STATUS), (FUNCTION), nullptr)

#endif
