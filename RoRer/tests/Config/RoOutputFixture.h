// The fixture of the output tests: a fake sensor whose "_live.cfg" holds an "Output" element (and "Replay",
// so that it can be written), and the model's output bound to it.
#ifndef RO_RER_TESTS_CONFIG_RO_OUTPUT_FIXTURE_H
#define RO_RER_TESTS_CONFIG_RO_OUTPUT_FIXTURE_H

#include "RoConfigFixture.h"

#include <RoRer/Outputs/RoOutput.h>

#include <ConfigCorpus/Corpus.h>

namespace RoOutputDocs
{
// An "Output" element with every child, small values and unknown content at its levels. Every list the
// writers produce carries its "options" (the readers require them, and the sensor gives them back).
inline const char* const outputElement = R"(<Output note="o">
    <Ethernet used="1">
      <Protocol>3</Protocol>
      <TimeoutEnabled used="0">0</TimeoutEnabled>
      <Timeout>2.5</Timeout>
      <Videos options=""></Videos>
      <Ranges options=""></Ranges>
      <Profiles options="0"></Profiles>
      <Surfaces options="0,1">1</Surfaces>
      <SurfaceSections options="0-0,3-1">3-1</SurfaceSections>
      <RangeIntensities options=""></RangeIntensities>
      <ProfileIntensities options=""></ProfileIntensities>
      <SurfaceIntensities options=""></SurfaceIntensities>
      <SurfaceSectionsIntensities options=""></SurfaceSectionsIntensities>
      <Measurements options="5"></Measurements>
      <Tracheids options="0,1">0</Tracheids>
      <Events options="0,1">1</Events>
      <Features options=""></Features>
      <ToolDataOutputs options=""></ToolDataOutputs>
      <Profinet>
        <IpAddress>192.168.1.10</IpAddress>
        <SubnetMask>255.255.255.0</SubnetMask>
        <Gateway>192.168.1.1</Gateway>
        <DeviceName>line-3</DeviceName>
        <ProfinetNote/>
      </Profinet>
      <Ptp><Enabled>1</Enabled></Ptp>
    </Ethernet>
    <Serial used="1">
      <Protocol options="0,1">1</Protocol>
      <Measurements options="1,2">2</Measurements>
      <Selcom>
        <Rate options="9600,115200">115200</Rate>
        <Format options="0,1">1</Format>
        <DataScaleMin>-10</DataScaleMin>
        <DataScaleMax>10</DataScaleMax>
      </Selcom>
      <SerialNote/>
    </Serial>
    <Analog used="1">
      <Measurement options="1,2,3">2</Measurement>
      <Event>1</Event>
      <ScheduleEnabled>1</ScheduleEnabled>
      <CurrentMin min="4" max="20">4.5</CurrentMin>
      <CurrentMax min="0" max="0">0</CurrentMax>
      <CurrentInvalidEnabled>1</CurrentInvalidEnabled>
      <CurrentInvalid min="0" max="24">3.5</CurrentInvalid>
      <DataScaleMin>-1</DataScaleMin>
      <DataScaleMax>1</DataScaleMax>
      <Delay>5000</Delay>
      <DelayDomain>1</DelayDomain>
    </Analog>
    <Digital0 used="0">
      <Measurements options="1,2,3">2</Measurements>
      <Event>1</Event>
      <SignalType>1</SignalType>
      <ScheduleEnabled>1</ScheduleEnabled>
      <PulseWidth min="1" max="1000">50</PulseWidth>
      <PassMode>2</PassMode>
      <Delay>300</Delay>
      <DelayDomain>1</DelayDomain>
      <Inverted>1</Inverted>
    </Digital0>
    <Digital1>
      <Measurements options=""></Measurements>
      <Event>2</Event>
      <SignalType>0</SignalType>
      <ScheduleEnabled>0</ScheduleEnabled>
      <PulseWidth min="0" max="0">0</PulseWidth>
      <PassMode>1</PassMode>
      <Delay>-20</Delay>
      <DelayDomain>0</DelayDomain>
    </Digital1>
    <Digital2 kept="1"><Event>0</Event></Digital2>
  </Output>)";

// A corpus document's text.
inline std::string CorpusText(const std::string& name)
{
    const std::vector<char> bytes = ConfigCorpus::Bytes(name);
    return std::string(bytes.begin(), bytes.end());
}

// The configuration around an "Output" element.
inline std::string Configuration(const std::string& output)
{
    return R"(<Configuration version="101">)" + output + "<Replay/></Configuration>";
}
} // namespace RoOutputDocs

class RoOutputFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(RoConfigTestAssembly::Construct(&assembly), kOK);
        sensor.Config().Load(RoOutputDocs::Configuration(RoOutputDocs::outputElement));
        ASSERT_EQ(RoOutput_Construct(&output, sensor.Handle(), kNULL), kOK);
        sensor.Bind("Output", output, RoOutput_Read, RoOutput_Write);
    }
    void TearDown() override
    {
        EXPECT_EQ(kObject_Destroy(output), kOK);
        EXPECT_EQ(kObject_Destroy(assembly), kOK);
    }

    // Replaces the sensor's "Output" text (once) and drops what the model read, so the next getter reads it.
    void Edit(const std::string& from, const std::string& to)
    {
        sensor.Config().Load(RoConfigTest::Edited(sensor.Config().Text(), from, to));
        sensor.configValid = kFALSE;
    }

    // The element one of the outputs writes into a new document, as text.
    template <class WriteFx>
    std::string Written(kObject object, WriteFx write, const char* name)
    {
        kXml xml = kNULL;
        kXmlItem item = kNULL;
        std::string text;
        EXPECT_EQ(kXml_Construct(&xml, kNULL), kOK);
        EXPECT_EQ(kXml_AddItem(xml, kNULL, name, &item), kOK);
        EXPECT_EQ(write(object, xml, item), kOK);
        EXPECT_EQ(RoConfigSimulator::ToText(xml, text), kOK);
        kObject_Destroy(xml);
        return text;
    }

    // What the sensor holds after the model wrote it.
    RoConfigTest::Document Stored()
    {
        EXPECT_EQ(RoSensor_WriteConfig(sensor.Handle()), kOK);
        return RoConfigTest::Document(sensor.Config().Text());
    }

    RoEthernet Ethernet() { return RoOutput_Ethernet(output); }
    RoSerial Serial() { return RoOutput_Serial(output); }
    RoAnalog Analog() { return RoOutput_Analog(output); }
    RoDigital Digital(kSize index) { return xRoOutput_CastRaw(output)->digital[index]; }

    kAssembly assembly = kNULL;
    RoFakeSensor sensor;
    RoOutput output = kNULL;
};

#endif
