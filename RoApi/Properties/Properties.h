// The property tree and its serializers in one include.
#ifndef RO_API_PROPERTIES_H
#define RO_API_PROPERTIES_H

#include <RoApi/Properties/Array.h>
#include <RoApi/Properties/ArrayBase.h>
#include <RoApi/Properties/JsonSerializer.h>
#include <RoApi/Properties/Node.h>
#include <RoApi/Properties/ReferenceArray.h>
#include <RoApi/Properties/Structure.h>
#include <RoApi/Properties/ValueBase.h>
#include <RoApi/Properties/XmlSerializer.h>

#endif
