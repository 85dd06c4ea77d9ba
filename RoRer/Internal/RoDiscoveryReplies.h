// Reading of the discovery replies held in the client's reader: the datagram is loaded into
// `readerBuffer`, whose length is then the datagram's, so every read section ends inside it.
#ifndef RO_RER_INTERNAL_RO_DISCOVERY_REPLIES_H
#define RO_RER_INTERNAL_RO_DISCOVERY_REPLIES_H

#include <RoRer/Internal/RoDiscovery.h>

namespace RoDiscoveryReplies
{
// Makes room for a datagram of `size` bytes at the start of `readerBuffer` (its length becomes the
// datagram's) and resets the reader, which then parses it from its first byte.
kStatus PrepareReader(RoDiscoveryClass* obj, kSize size);

// The reply id inside the reply's size field; the buffer is rewound afterwards.
kStatus GetReceivedResponseId(RoDiscoveryClass* obj, k64u* id);

// A get-address reply (0x1001) with status 1 and the signature: its device id and address settings.
kStatus ParseGetAddressReply(RoDiscoveryClass* obj, k32u* deviceId, RoAddressInfo* address);
// A set-address or set-address-test reply of the expected id with status 1 and the signature.
kStatus ParseSetAddressReplyCommon(RoDiscoveryClass* obj, k64u expectedId, k32u* deviceId);
// An extended reply read into a new object of the allocator; on failure no object is left.
kStatus ReadExtendedReply(RoDiscoveryClass* obj, RoDiscoveryExtInfo* info, kAlloc allocator);
} // namespace RoDiscoveryReplies

#endif
