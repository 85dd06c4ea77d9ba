// A sensor for the configuration model's tests: it defines the sensor functions the model calls
// (RoRer/RoSensorConfig.h) over in-memory files, so the model's tests link it in place of the real
// sensor's units.
//
// The change protocol is the sensor's: valid and modified flags, sync = flush then cache, nested syncs and
// flushes return kOK at once, a write needs the ready state (a refused write keeps the modified flag), a
// read needs a readable state. "_live.cfg" has root "Configuration" with "version" 101 (else
// kERROR_VERSION); it is read into the bound objects ("Tools" only with "ToolOptions" beside it) and written
// from them in binding order, then merged with the kept root; "Tools" is left out of a write when the last
// read did not read the tools, and nothing is written while the last read had no "Replay". The kept
// document is replaced at every read and its count goes up. "_live.tfm": root "Transform", "version" 100,
// the document handed to the bound transform reader, which keeps it; no merge on writing.
//
// Part models: the job's model files by name, each a simulator (a written model gets back the image type
// options the sensor offers). The fake owns one RoPartModel per file: a sync (readable state, else
// kERROR_STATE) writes every modified model (ready state, else kERROR_STATE with the flag kept; a model whose
// file went: kERROR_NOT_FOUND) and marks it neither modified nor valid, then destroys the models whose file
// went, constructs and reads one for each new file and reads the invalid ones again. Release the models
// (ReleasePartModels) before the assembly that registered their classes.
//
// Tests set the state, the files and failures on demand, and read counters of what went over the "wire".
#ifndef RO_FAKE_SENSOR_RO_FAKE_SENSOR_H
#define RO_FAKE_SENSOR_RO_FAKE_SENSOR_H

#include <RoFakeSensor/RoConfigSimulator.h>
#include <RoRer/Config/RoPartModel.h>
#include <RoRer/RoSensorConfig.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class RoFakeSensor
{
public:
    typedef kStatus (*ReadFx)(kObject object, kXml xml, kXmlItem item);
    typedef kStatus (*ReadToolsFx)(kObject object, kXml xml, kXmlItem tools, kXmlItem toolOptions);
    typedef kStatus (*WriteFx)(kObject object, kXml xml, kXmlItem item);

    // What went to and from the sensor.
    struct Counters
    {
        int configReads = 0;     // "_live.cfg" fetched
        int configWrites = 0;    // "_live.cfg" stored
        int transformReads = 0;
        int transformWrites = 0;
        int partModelSyncs = 0;
        int partModelReads = 0;  // model files fetched
        int partModelWrites = 0; // model files stored
        int infoReads = 0;       // information refreshed
    };

    // An add command the sensor took (RoSensor_AddTool: index 0; RoSensor_AddMeasurement: the tool's id).
    struct AddCommand
    {
        std::string kind; // "AddTool" or "AddMeasurement"
        kSize index;
        std::string type;
        std::string name;
    };

    explicit RoFakeSensor(kAlloc allocator = kNULL);
    ~RoFakeSensor();
    RoFakeSensor(const RoFakeSensor&) = delete;
    RoFakeSensor& operator=(const RoFakeSensor&) = delete;

    // The handle the model keeps as its sensor.
    RoSensor Handle() { return (RoSensor)this; }
    static RoFakeSensor& Of(RoSensor sensor) { return *(RoFakeSensor*)sensor; }
    kAlloc Alloc() const { return alloc_; }

    void SetState(RoState state) { state_ = state; }
    RoState State() const { return state_; }
    kBool IsReadable() const;

    // The configuration objects, in write order: a top-level element of "_live.cfg" each.
    void Bind(const char* name, kObject object, ReadFx read, WriteFx write);
    void BindTools(kObject tools, ReadToolsFx read, WriteFx write);
    void BindTransform(kObject transform, ReadFx read, WriteFx write);

    // Files.
    RoConfigSimulator& Config() { return config_; }
    std::string& TransformText() { return transformText_; }
    std::map<std::string, RoConfigSimulator>& PartModels() { return partModels_; }

    // The model the fake holds for a file (null when none), and the release of every model.
    RoPartModel PartModel(const std::string& name) const;
    void ReleasePartModels();

    // The next fetch or store of a file fails with the status (kOK: none pending).
    void FailNextConfigRead(kStatus status) { failConfigRead_ = status; }
    void FailNextConfigWrite(kStatus status) { failConfigWrite_ = status; }
    void FailNextTransformRead(kStatus status) { failTransformRead_ = status; }

    Counters& Count() { return counters_; }

    // The add commands taken, in order, and what the sensor does on one: edit its "_live.cfg" (default:
    // nothing).
    std::vector<AddCommand>& AddCommands() { return addCommands_; }
    std::function<void(const AddCommand&, RoConfigSimulator&)> onAddCommand;
    // Ready state, names that fit 64 characters; pending changes written, the command taken, the
    // configuration read again.
    kStatus Add(const AddCommand& command);

    // What the sensor does with a configuration it stored (default: nothing): edit it as a sensor that
    // changes a setting back would.
    std::function<void(RoConfigSimulator&)> onConfigWrite;

    // Drops the kept document as a disconnection does.
    void DropConfig();

    // The sensor's own operations (the C functions call these).
    kStatus SyncConfig();
    kStatus FlushConfig();
    kStatus CacheConfig();
    kStatus ReadConfig();
    kStatus WriteConfig();
    kStatus SyncTransform();
    kStatus ReadTransform();
    kStatus WriteTransform();
    kStatus SyncPartModels();
    kStatus ReadPartModel(RoPartModel model);
    kStatus WritePartModel(RoPartModel model);

    kBool configValid = kFALSE;
    kBool configModified = kFALSE;
    kBool isSyncConfig = kFALSE;
    kBool isFlushConfig = kFALSE;
    kBool transformValid = kFALSE;
    kBool transformModified = kFALSE;
    kBool isSyncTransform = kFALSE;
    kBool isSyncPartModels = kFALSE;
    kXml configXml = kNULL;
    kXmlItem configXmlItem = kNULL;
    k64u configDocumentCount = 0;
    kObject tools = kNULL;
    kObject output = kNULL;
    kObject transform = kNULL;

private:
    struct Binding
    {
        std::string name;
        kObject object;
        ReadFx read;
        ReadToolsFx readTools;
        WriteFx write;
    };

    kStatus ReadBound(kXml xml, kXmlItem root);
    kStatus LoadFile(const std::string& text, kXml* xml);
    kStatus FlushPartModels();
    kStatus CachePartModels();

    kAlloc alloc_;
    RoState state_ = RO_STATE_READY;
    std::vector<Binding> bindings_;
    Binding transformBinding_ = {};
    RoConfigSimulator config_;
    std::string transformText_;
    std::map<std::string, RoConfigSimulator> partModels_;
    std::vector<RoPartModel> partModelList_;
    kStatus failConfigRead_ = kOK;
    kStatus failConfigWrite_ = kOK;
    kStatus failTransformRead_ = kOK;
    kBool toolsRead_ = kFALSE;
    kBool replayRead_ = kFALSE;
    Counters counters_;
    std::vector<AddCommand> addCommands_;
};

#endif
