/* The SDK's utilities: option lists (RoOptionList.h) and configuration XML helpers (RoConfig.h). */
#ifndef RO_RER_RO_UTILS_H
#define RO_RER_RO_UTILS_H

#include <RoRer/RoOptionList.h>
#include <RoRer/RoConfig.h>

#endif
