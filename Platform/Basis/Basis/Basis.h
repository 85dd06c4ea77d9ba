/* The object model of the header layer in one include. */
#ifndef BASIS_UMBRELLA_H
#define BASIS_UMBRELLA_H

#include <Basis/BasisDef.h>
#include <Basis/kObject.h>
#include <Basis/kType.h>
#include <Basis/kAlloc.h>
#include <Basis/kAssembly.h>
#include <Basis/kValue.h>
#include <Basis/Utils/kUtils.h>
#include <Basis/Data/kMath.h>

#endif
