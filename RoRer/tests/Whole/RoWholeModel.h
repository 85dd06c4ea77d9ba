// The whole configuration model over the fake sensor, as the sensor holds it: the setup, the tool collection,
// the outputs and the replay bound to "_live.cfg" in the sensor's write order, the transform to "_live.tfm".
// Used by the whole-document tests, the fuzz targets and the benchmarks; the test assembly (with the
// model's classes) must be live while a model is.
#ifndef RO_RER_TESTS_WHOLE_RO_WHOLE_MODEL_H
#define RO_RER_TESTS_WHOLE_RO_WHOLE_MODEL_H

#include <RoFakeSensor/RoFakeSensor.h>
#include <RoRer/Config/RoReplay.h>
#include <RoRer/Config/RoSetup.h>
#include <RoRer/Config/RoTransform.h>
#include <RoRer/Outputs/RoOutput.h>
#include <RoRer/Tools/ViZovar.h>

#include <memory>
#include <string>
#include <vector>

class RoWholeModel
{
public:
    RoWholeModel() = default;
    ~RoWholeModel() { Release(); }
    RoWholeModel(const RoWholeModel&) = delete;
    RoWholeModel& operator=(const RoWholeModel&) = delete;

    // A fake sensor in the ready state and the model's objects, every block from the allocator (null: the
    // application's). On failure what was built is released again.
    kStatus Construct(kAlloc allocator = kNULL);
    void Release();

    RoFakeSensor& Sensor() { return *sensor_; }
    RoSetup Setup() const { return setup_; }
    ViZovar Tools() const { return tools_; }
    RoOutput Output() const { return output_; }
    RoReplay Replay() const { return replay_; }
    RoTransform Transform() const { return transform_; }

    // The sensor's "_live.cfg" becomes the text; the cache is dropped so that the next sync reads it.
    void Serve(const std::string& text);
    // The sensor's own read and write of "_live.cfg" (the write hands the document to its simulator).
    kStatus Read() { return sensor_->ReadConfig(); }
    kStatus Write() { return sensor_->WriteConfig(); }
    // The sensor's "_live.cfg" now.
    const std::string& Stored() const { return sensor_->Config().Text(); }

    // Every object the model holds (collection, tools, measurements, features, parameters, options, outputs),
    // compared across a re-read.
    std::vector<kObject> Objects() const;

private:
    std::unique_ptr<RoFakeSensor> sensor_;
    RoSetup setup_ = kNULL;
    ViZovar tools_ = kNULL;
    RoOutput output_ = kNULL;
    RoReplay replay_ = kNULL;
    RoTransform transform_ = kNULL;
};

#endif
