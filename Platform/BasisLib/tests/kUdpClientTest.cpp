// UDP clients on loopback: datagrams read and written as streams, broadcast through the loopback
// seam's redirect, packet information, long datagrams, association, time-outs and write faults.
#include "ThreadTestSupport.h"

#include <Basis/Basis.h>
#include <Basis/Io/kUdpClient.h>
#include <BasisTest/kFaultInjection.h>
#include <BasisTest/kTestNetwork.h>

#include <net/if.h>

using namespace TestSupport;

namespace
{
// Every client made through Client is kept here and destroyed after the test, so a test that
// leaves early through an ASSERT still closes its sockets.
class Udp : public testing::Test
{
  protected:
    void TearDown() override
    {
        for (kUdpClient client : clients)
            EXPECT_EQ(kObject_Destroy(client), kOK);
    }

    // A client bound to the address and port, with the options given.
    kUdpClient Client(kIpAddress address, k32u port = 0, bool reuse = false, bool broadcast = false)
    {
        kUdpClient client = kNULL;

        EXPECT_EQ(kUdpClient_Construct(&client, kIP_VERSION_4, kNULL), kOK);
        // Recorded before the options and the bind are tried, so a client whose bind fails is
        // destroyed as well.
        clients.push_back(client);
        // Address reuse has to be set before the bind, since it is the bind that fails when
        // another socket holds the port. With port 0 the system chooses one, which the tests then
        // read through EndPoint.
        EXPECT_EQ(kUdpClient_EnableReuseAddress(client, reuse), kOK);
        EXPECT_EQ(kUdpClient_EnableBroadcast(client, broadcast), kOK);
        EXPECT_EQ(kUdpClient_Bind(client, address, port), kOK);
        return client;
    }

    static kIpEndPoint EndPoint(kUdpClient client)
    {
        kIpEndPoint endPoint = {};

        EXPECT_EQ(kUdpClient_LocalEndPoint(client, &endPoint), kOK);
        return endPoint;
    }

    static kStatus Send(kUdpClient client, const char* text, kIpAddress address, k32u port)
    {
        // strlen leaves the terminator out, so the datagram holds the characters alone and Receive
        // returns an equal text.
        return kUdpClient_WriteTo(client, text, strlen(text), address, port, 1000000);
    }

    // The text of the next datagram, with its sender.
    static std::string Receive(kUdpClient client, kIpEndPoint* sender = kNULL)
    {
        kSize size = 0;
        kIpEndPoint from = {};
        std::string text;

        // A failure is returned as a text, so the caller's comparison fails and shows it. The
        // sender is left untouched then.
        if (kUdpClient_Receive(client, &from, &size, 5000000) != kOK)
            return "(nothing)";
        // Receiving only makes the datagram current and tells its size; the bytes are taken from
        // the client's stream afterwards, exactly as many as arrived.
        text.resize(size);
        EXPECT_EQ(kStream_Read(client, text.data(), size), kOK);
        if (sender)
            *sender = from;
        return text;
    }

    std::vector<kUdpClient> clients;
};

class UdpOnClock : public Udp
{
  protected:
    void SetUp() override
    {
        BasisTest_UseManualClock(clockStart);
    }

    void TearDown() override
    {
        // The clients go first, while the manual clock is still in place, and only then is the
        // time source given back.
        Udp::TearDown();
        BasisTest_SetTimerSource(kNULL, 0, 0);
    }
};
} // namespace

TEST_F(Udp, DatagramIsWrittenAndReadAsAStream)
{
    kUdpClient receiver = Client(kIpAddress_LoopbackV4());
    kUdpClient sender = Client(kIpAddress_LoopbackV4());
    const k32u id = 0x1005;
    const char text[] = "NVLUDP";

    // The two writes gather in the client and leave as one datagram at kUdpClient_Send: 4 bytes of
    // id and 7 of text, its terminator included, make 11.
    ASSERT_EQ(kStream_Write(sender, &id, sizeof(id)), kOK);
    ASSERT_EQ(kStream_Write(sender, text, sizeof(text)), kOK);
    ASSERT_EQ(kStream_Flush(sender), kOK); // sends nothing
    ASSERT_EQ(kUdpClient_Send(sender, kIpAddress_LoopbackV4(), EndPoint(receiver).port, 1000000), kOK);
    EXPECT_EQ(kStream_BytesWritten(sender), sizeof(id) + sizeof(text));

    kIpEndPoint from = {};
    kSize size = 0;
    ASSERT_EQ(kUdpClient_Receive(receiver, &from, &size, 5000000), kOK);
    EXPECT_EQ(size, sizeof(id) + sizeof(text));
    EXPECT_TRUE(kIpAddress_Equals(from.address, kIpAddress_LoopbackV4()));
    EXPECT_EQ(from.port, EndPoint(sender).port);

    k32u readId = 0;
    char readText[32] = {};
    ASSERT_EQ(kStream_Read(receiver, &readId, sizeof(readId)), kOK);
    EXPECT_EQ(readId, id);
    // Asks for 8 bytes where 7 are left. The failed read takes nothing, which the full read after
    // it and the count of bytes read both confirm.
    EXPECT_EQ(kStream_Read(receiver, readText, sizeof(text) + 1), kERROR_INCOMPLETE); // past its end
    ASSERT_EQ(kStream_Read(receiver, readText, sizeof(text)), kOK);
    EXPECT_STREQ(readText, text);
    EXPECT_EQ(kStream_BytesRead(receiver), size);

    // The next datagram starts over; the bytes sent are gone from the sender.
    ASSERT_EQ(kStream_Write(sender, "z", 1), kOK);
    ASSERT_EQ(kUdpClient_Send(sender, kIpAddress_LoopbackV4(), EndPoint(receiver).port, 1000000), kOK);
    EXPECT_EQ(Receive(receiver), "z");
}

TEST_F(Udp, BroadcastGoesToTheRedirectAddressAndReachesTheListenersOfThePort)
{
    // As a discovery client sets up: a receiver on any:P, a sender on (loopback, P), both reusing P.
    kUdpClient receiver = Client(kIpAddress_AnyV4(), 0, true);
    // The system chose this port for the first socket. The two binds that follow can share it only
    // because reuse is enabled on all three, the first included.
    k32u port = EndPoint(receiver).port;
    kUdpClient sender = Client(kIpAddress_LoopbackV4(), port, true, true);
    kUdpClient other = Client(kIpAddress_AnyV4(), port, true);

    ASSERT_EQ(Send(sender, "who is there", kIpAddress_BroadcastV4(), port), kOK);

    kIpEndPoint from = {};
    EXPECT_EQ(Receive(receiver, &from), "who is there");
    EXPECT_TRUE(kIpAddress_Equals(from.address, kIpAddress_LoopbackV4()));
    EXPECT_EQ(from.port, port);
    EXPECT_EQ(Receive(other), "who is there");

    // A socket without broadcast enabled may not send it.
    EXPECT_EQ(Send(receiver, "not allowed", kIpAddress_BroadcastV4(), port), kERROR_NETWORK);
}

TEST_F(Udp, BroadcastRedirectCanBeSet)
{
    kIpAddress redirect = {};
    ASSERT_EQ(kIpAddress_Parse(&redirect, "127.0.0.1"), kOK);
    ASSERT_EQ(BasisTest_SetBroadcastRedirect(redirect), kOK);

    kUdpClient receiver = Client(kIpAddress_LoopbackV4());
    kUdpClient sender = Client(kIpAddress_LoopbackV4(), 0, false, true);
    ASSERT_EQ(Send(sender, "directed", kIpAddress_BroadcastV4(), EndPoint(receiver).port), kOK);
    EXPECT_EQ(Receive(receiver), "directed");
}

TEST_F(Udp, UnicastToASharedPortReachesTheSocketBoundToTheAddress)
{
    // Linux delivers a unicast datagram to the most specific binding: here the sender's socket, not
    // the receiver on the any-address. Only broadcasts reach the receiver.
    kUdpClient receiver = Client(kIpAddress_AnyV4(), 0, true);
    k32u port = EndPoint(receiver).port;
    kUdpClient sender = Client(kIpAddress_LoopbackV4(), port, true, true);
    kUdpClient peer = Client(kIpAddress_LoopbackV4());

    ASSERT_EQ(Send(peer, "reply", kIpAddress_LoopbackV4(), port), kOK);
    EXPECT_EQ(Receive(sender), "reply");
    // A zero time-out only looks at what is queued. The reply has already been read from the other
    // socket, so its delivery is settled and no wait is needed.
    EXPECT_EQ(kUdpClient_Receive(receiver, kNULL, kNULL, 0), kERROR_TIMEOUT);
}

TEST_F(Udp, LoopbackSeamRefusesOtherDestinations)
{
    // Broadcast is enabled so that the refusals below come from the destination: a missing
    // broadcast option gives the same kERROR_NETWORK.
    kUdpClient client = Client(kIpAddress_AnyV4(), 0, false, true);
    kIpAddress outside = {};

    ASSERT_EQ(kIpAddress_Parse(&outside, "192.0.2.255"), kOK);
    EXPECT_EQ(Send(client, "x", outside, 3220), kERROR_NETWORK);
    EXPECT_EQ(kUdpClient_Connect(client, outside, 3220, 1000000), kERROR_NETWORK);
    // kUdpClient_Send sends what the stream holds, so a byte is written first. With it, all three
    // ways of naming a destination are tried: WriteTo, Connect and Send.
    ASSERT_EQ(kStream_Write(client, "y", 1), kOK);
    EXPECT_EQ(kUdpClient_Send(client, outside, 3220, 1000000), kERROR_NETWORK);
}

TEST_F(Udp, WriteToFailsOnDemand)
{
    kUdpClient receiver = Client(kIpAddress_LoopbackV4());
    kUdpClient sender = Client(kIpAddress_LoopbackV4());
    k32u port = EndPoint(receiver).port;

    // The 1 is the number of calls let through before the fault. It strikes once: the second call
    // fails and the third succeeds.
    ASSERT_EQ(BasisTest_InjectFault("kUdpClient_WriteTo", 1, kERROR_BUSY), kOK);
    EXPECT_EQ(Send(sender, "first", kIpAddress_LoopbackV4(), port), kOK);
    EXPECT_EQ(Send(sender, "refused", kIpAddress_LoopbackV4(), port), kERROR_BUSY);
    EXPECT_EQ(Send(sender, "third", kIpAddress_LoopbackV4(), port), kOK);

    EXPECT_EQ(Receive(receiver), "first");
    // The refused text never left, or it would arrive here ahead of the third.
    EXPECT_EQ(Receive(receiver), "third");
}

TEST_F(Udp, DatagramLongerThanTheBufferIsDropped)
{
    kUdpClient receiver = Client(kIpAddress_LoopbackV4());
    kUdpClient sender = Client(kIpAddress_LoopbackV4());
    k32u port = EndPoint(receiver).port;

    // With 16 bytes of buffer the first text is one byte too long and the second fits exactly,
    // which pins the limit on both sides.
    ASSERT_EQ(kUdpClient_SetReadBuffers(receiver, -1, 16), kOK);
    ASSERT_EQ(Send(sender, "seventeen bytes!!", kIpAddress_LoopbackV4(), port), kOK);
    ASSERT_EQ(Send(sender, "sixteen bytes!!!", kIpAddress_LoopbackV4(), port), kOK);

    // The loss is reported once, by the receive that meets the long datagram. No part of it can be
    // read, and the next receive gives the following datagram whole.
    EXPECT_EQ(kUdpClient_Receive(receiver, kNULL, kNULL, 5000000), kERROR_INCOMPLETE);
    kByte byte = 0;
    EXPECT_EQ(kStream_Read(receiver, &byte, 1), kERROR_INCOMPLETE);
    EXPECT_EQ(Receive(receiver), "sixteen bytes!!!");

    // A datagram written as a stream is bounded by the write buffer.
    ASSERT_EQ(kUdpClient_SetWriteBuffers(sender, -1, 4), kOK);
    // Four bytes fill the buffer exactly; the fifth is refused at the write and not at a later
    // send.
    ASSERT_EQ(kStream_Write(sender, "four", 4), kOK);
    EXPECT_EQ(kStream_Write(sender, "!", 1), kERROR_INCOMPLETE);
}

TEST_F(Udp, PacketInformationTellsWhereTheDatagramArrived)
{
    kUdpClient receiver = Client(kIpAddress_AnyV4());
    kUdpClient sender = Client(kIpAddress_LoopbackV4());
    k32u port = EndPoint(receiver).port;
    // Starts at a value that is not a valid answer here, so the 0 expected below must have been
    // written by the call.
    k64u info = 99;

    ASSERT_EQ(Send(sender, "a", kIpAddress_LoopbackV4(), port), kOK);
    ASSERT_EQ(kUdpClient_ReceiveEx(receiver, kNULL, kNULL, 5000000, &info), kOK);
    EXPECT_EQ(info, 0u);

    ASSERT_EQ(kUdpClient_EnablePacketInfo(receiver, kTRUE), kOK);
    ASSERT_EQ(Send(sender, "b", kIpAddress_LoopbackV4(), port), kOK);
    ASSERT_EQ(kUdpClient_ReceiveEx(receiver, kNULL, kNULL, 5000000, &info), kOK);
    // The low 32 bits hold the address the datagram was sent to and the high 32 the index of the
    // interface it came in on. The receiver is bound to the any-address, so its own end point
    // would not tell either.
    EXPECT_EQ(info & 0xFFFFFFFF, 0x0100007Fu); // 127.0.0.1, first octet lowest
    EXPECT_EQ(info >> 32, if_nametoindex("lo"));
}

TEST_F(Udp, ReadFromGivesTheBytesAndTheirSender)
{
    kUdpClient receiver = Client(kIpAddress_LoopbackV4());
    kUdpClient sender = Client(kIpAddress_LoopbackV4());
    const kByte event[8] = {0x00, 0x10, 1, 2, 3, 4, 5, 6};
    kByte buffer[8] = {};
    kIpAddress address = {};
    k32u port = 0;
    kSize received = 0;

    ASSERT_EQ(kUdpClient_WriteTo(sender, event, sizeof(event), kIpAddress_LoopbackV4(), EndPoint(receiver).port, 0),
              kOK);
    // One call gives bytes, size and sender straight to the caller, with no stream read after it
    // as in Receive.
    ASSERT_EQ(kUdpClient_ReadFrom(receiver, buffer, sizeof(buffer), &address, &port, &received, 5000000), kOK);
    EXPECT_EQ(received, sizeof(event));
    // Compared by size, because the data begins with a zero byte and a comparison as text would
    // end there.
    EXPECT_EQ(memcmp(buffer, event, sizeof(event)), 0);
    EXPECT_TRUE(kIpAddress_Equals(address, kIpAddress_LoopbackV4()));
    EXPECT_EQ(port, EndPoint(sender).port);
}

TEST_F(Udp, AssociatedClientReceivesOnlyFromItsPeer)
{
    kUdpClient client = Client(kIpAddress_LoopbackV4());
    kUdpClient peer = Client(kIpAddress_LoopbackV4());
    kUdpClient stranger = Client(kIpAddress_LoopbackV4());
    k32u port = EndPoint(client).port;

    ASSERT_EQ(kUdpClient_Connect(client, kIpAddress_LoopbackV4(), EndPoint(peer).port, 1000000), kOK);
    // The stranger sends first, so its datagram would be the first one received if the association
    // let it in. The receive with no wait at the end shows that it is not queued behind the answer
    // either.
    ASSERT_EQ(Send(stranger, "ignored", kIpAddress_LoopbackV4(), port), kOK);
    ASSERT_EQ(Send(peer, "answer", kIpAddress_LoopbackV4(), port), kOK);
    EXPECT_EQ(Receive(client), "answer");
    EXPECT_EQ(kUdpClient_Receive(client, kNULL, kNULL, 0), kERROR_TIMEOUT);
}

TEST_F(UdpOnClock, ReceiveTimesOutOnTheClock)
{
    kUdpClient client = Client(kIpAddress_LoopbackV4());

    // A zero time-out ends without the clock being moved, so it can run on this thread.
    EXPECT_EQ(kUdpClient_Receive(client, kNULL, kNULL, 0), kERROR_TIMEOUT);

    auto receive = std::async(std::launch::async, [&] { return kUdpClient_Receive(client, kNULL, kNULL, 1000000); });
    // The receive must be waiting before the clock moves. If it began later, its second would
    // count from the advanced time and the two advances would not reach its end.
    ASSERT_TRUE(WaitForTimedWaiters(1));
    // One microsecond short of the time-out the receive must still block; the next advance
    // completes the 1000000 and ends it.
    BasisTest_AdvanceClock(999999);
    EXPECT_TRUE(StaysBlocked(receive));
    BasisTest_AdvanceClock(1);
    ASSERT_TRUE(Completes(receive));
    EXPECT_EQ(receive.get(), kERROR_TIMEOUT);
}
