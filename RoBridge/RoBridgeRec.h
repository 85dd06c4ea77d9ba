/*
 * The recording builder: the profile and surface messages of one frame become a recording (".rec") in the
 * replay format of the RoSensor library. The frame handler creates the replay buffer and information,
 * converts each message into a list of named streams of ZuZazevo messages, completes the profile streams
 * of a multi-sensor system, adds the stamped streams and saves the recording into memory. The sensor's
 * description comes from the frame's snapshot of the sensor service.
 */
#ifndef RO_BRIDGE_REC_H
#define RO_BRIDGE_REC_H

#include <RoBridge/RoBridgeSensorSnapshot.h>
#include <Basis/Io/kMemory.h>
#include <RoRer/Messages/RoDataMsg.h>
#include <RoSensorLib/RsReplayBuffer.h>
#include <RoSensorLib/RsReplayInfo.h>

#include <string>
#include <vector>

/* The key of one stream. Made from a section alone it has type -1, source 0 and id 0. */
struct MsgTuple
{
    std::string section;
    k32s type = -1; // RoDataMessageType that created the entry
    k32s src = 0;   // its RoDataSource
    k32s id = 0;    // stream step id (uniform profile) or camera index (profile point cloud, intensity)

    explicit MsgTuple(std::string name) : section(std::move(name)) {}
    MsgTuple(std::string name, k32s messageType, k32s source, k32s streamId)
        : section(std::move(name)), type(messageType), src(source), id(streamId)
    {
    }
};

/* One stream: its key and its vision message (RvSurfaceMsg or RvProfileMsg), null once released. */
struct MsgEntry
{
    MsgTuple key;
    kObject msg;
};

/* The ordered streams of one frame. The list owns the messages: whatever is left is released with it. */
class MsgList
{
public:
    MsgList() = default;
    ~MsgList() { Release(); }
    MsgList(const MsgList&) = delete;
    MsgList& operator=(const MsgList&) = delete;

    void Release();

    std::vector<MsgEntry> entries;
};

/* The stream name of a message type, source and id ("" for types that are not recorded). */
std::string TypeSourceSection(RoDataMessageType type, RoDataSource source, k32s id);

/* A replay buffer of one unnamed channel and a replay information describing the sensor. The first
   failure is returned; what was constructed stays in the out handles for the caller to release. */
kStatus RoBridge_CreateRec(const RoBridgeSensorSnapshot& sensor, RsReplayBuffer* buffer, RsReplayInfo* info);
/* Content version 2, the main sensor and each buddy, and the live job as "_live.job". */
kStatus RoBridge_AddDescriptors(const RoBridgeSensorSnapshot& sensor, RsReplayInfo info);
/* Converts one message into the list; messages of other types and stream steps change nothing. kERROR when
   no vision message could be made for a converted message. */
kStatus RoBridge_AddMsgToMap(RoDataMsg message, MsgList* list, kBool gridPresent);
/* Removes the entries without a message. */
kStatus RoBridge_CleanMsgs(MsgList* list);
/* Completes the profile streams of a multi-sensor system with empty profiles. */
kStatus RoBridge_SplitMsgs(const RoBridgeSensorSnapshot& sensor, MsgList* list, RsReplayBuffer buffer);
/* Stamps every stream's message, adds them to the buffer (one information, or an array of them) and names
   the streams. With several streams the messages go with the array and the list ends empty. */
kStatus RoBridge_AddMsgsToRec(MsgList* list, k32u frameNumber, k64u stampTime, k64s encoder, k64s encoderAtZ,
                              RsReplayBuffer buffer, RsReplayInfo info);
/* Sets the descriptors "Simulator.1" (the information) and "Recorder.1" (the stream count) and writes the
   recording into rec, and first into the file when outputPath is not null. */
kStatus RoBridge_SaveRec(RsReplayBuffer buffer, RsReplayInfo info, kMemory rec, k32s streamCount,
                         const kChar* outputPath);
/* Adds the stream name unless the information has it already. Nothing calls it. */
kStatus RoBridge_UpdateDescriptors(RsReplayInfo info, const kChar* name);

#endif
