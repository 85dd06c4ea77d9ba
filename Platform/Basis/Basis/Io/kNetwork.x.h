/* Short form of the local-interface query. */
#ifndef BASIS_K_NETWORK_X_H
#define BASIS_K_NETWORK_X_H

kBeginHeader()

kInlineFx(kStatus) kNetwork_LocalIpInterfaces(kArrayList list)
{
    return kNetwork_LocalIpInterfacesEx(list, 0);
}

kEndHeader()

#endif
