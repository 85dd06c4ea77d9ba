/* Test seam of the platform's network. Switched on (the common test main does so in every test
   program), it keeps a process on loopback:
   - the local interface list holds only loopback addresses;
   - datagrams sent to the broadcast address 255.255.255.255 go to the redirect address instead
     (127.255.255.255 unless set), where every socket bound to the port on loopback receives them;
   - sending to, or connecting to, an address outside loopback fails with kERROR_NETWORK.
   Tests that build a network namespace of their own switch it off. */
#ifndef BASIS_TEST_K_TEST_NETWORK_H
#define BASIS_TEST_K_TEST_NETWORK_H

#include <Basis/Io/kNetwork.h>

kBeginHeader()

kExportFx(kStatus) BasisTest_EnableLoopbackNetwork(kBool enable);
kExportFx(kBool) BasisTest_LoopbackNetworkEnabled(void);
kExportFx(kStatus) BasisTest_SetBroadcastRedirect(kIpAddress address);

kEndHeader()

#endif
