// The support library in one include: exceptions and the status test, logging, the object handle.
#ifndef RO_API_H
#define RO_API_H

#include <RoApi/Exceptions/Exception.h>
#include <RoApi/Logging/Logging.h>
#include <RoApi/Logging/Profile.h>
#include <RoApi/Object.h>

#endif
