/* Fault injection: tests arm a named point of a stand-in library to fail once. Stand-ins call
   xBasisTest_FaultCheck at each point; it returns kOK unless a fault is armed there. */
#ifndef BASIS_TEST_K_FAULT_INJECTION_H
#define BASIS_TEST_K_FAULT_INJECTION_H

#include <Basis/BasisDef.h>

kBeginHeader()

/* The point's call after `skip` passing calls returns `status` (once). Points are named after the
   function that checks them ("xkType_AddVMethod", "xkAssembly_AddType" ...). */
kExportFx(kStatus) BasisTest_InjectFault(const kChar* point, k32u skip, kStatus status);
kExportFx(kStatus) BasisTest_ClearFaults(void);
kExportFx(kStatus) xBasisTest_FaultCheck(const kChar* point);

kEndHeader()

#endif
