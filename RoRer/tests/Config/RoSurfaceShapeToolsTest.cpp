// The surface bounding box, dimension and ellipse tools: their goldens, the bounding box's Z-angle measurement
// that only a read makes, and the dimension's read of its features after the base's part.
#include "RoConfigFixture.h"
#include "RoToolGoldens.h"

#include <RoRer/Tools/RoMeasurementClasses.h>
#include <RoRer/Tools/RoSurfaceShapeTools.h>

#include <string>

namespace
{
// The tests feed edited copies of each class's golden to its virtual read and look at how far the
// read got. The id is the main witness: -1 means that the base's part was not reached, 7 that it
// was. The box and the ellipse fail on their own elements before the base, the dimension on its
// features after it. Tools are built and destroyed inside each test, as the fixture holds only the
// cached sensor.
class SurfaceShapeTools : public RoConfigFixture
{
protected:
    void SetUp() override
    {
        RoConfigFixture::SetUp();
        ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK);
    }

    // A tool of the class read from the golden "full.xml" of the element, edited.
    kStatus Read(RoTool tool, const std::string& element, const std::string& from = "", const std::string& to = "")
    {
        // An empty "from" leaves the golden unedited.
        const std::string text = RoToolGoldens::Text(element, "full.xml");
        RoConfigTest::Document document(from.empty() ? text : RoConfigTest::Edited(text, from, to));
        // The read is found through the tool's own class, so one helper serves them all. The
        // caller must name the element that belongs to that class.
        return ((const RoToolVTable*)kType_VTable(kObject_Type(tool)))->VRead(tool, document.xml, document.root);
    }
};
} // namespace

TEST_F(SurfaceShapeTools, ClassesWriteTheirGoldens)
{
    RoToolGoldens::Expect(xxRoSurfaceBox_type, Sensor(), "SurfaceBoundingBox");
    RoToolGoldens::Expect(xxRoSurfaceDim_type, Sensor(), "SurfaceDimension");
    RoToolGoldens::Expect(xxRoSurfaceEllipse_type, Sensor(), "SurfaceEllipse");
}

TEST_F(SurfaceShapeTools, BoxZAngleMeasurementExistsOnlyOnceReadAndFeaturesOnlyOnceListed)
{
    RoSurfaceBox box = kNULL;
    ASSERT_EQ(RoSurfaceBox_Construct(&box, Sensor(), kNULL), kOK);
    // Construction makes nine measurements, and the Z-angle one is not among them. After the read
    // there are ten, with the new one at index 3 in the middle of the list, so the indices of the
    // later measurements differ between a new box and one that was read.
    EXPECT_EQ(RoTool_MeasurementCount(box), 9u);
    EXPECT_EQ(RoSurfaceBox_ZAngleMeasurement(box), kNULL);
    EXPECT_EQ(RoSurfaceBox_CenterPoint(box), kNULL);

    ASSERT_EQ(Read(box, "SurfaceBoundingBox"), kOK);
    // ASSERT, because the lines below index into the list.
    ASSERT_EQ(RoTool_MeasurementCount(box), 10u);
    EXPECT_EQ(RoSurfaceBox_ZAngleMeasurement(box), RoTool_MeasurementAt(box, 3));
    EXPECT_EQ(kObject_Type(RoSurfaceBox_ZAngleMeasurement(box)), xxRoSurfaceBoxZAngle_type);
    EXPECT_EQ(RoSurfaceBox_AxisLine(box), RoTool_FeatureOutputAt(box, 1));
    EXPECT_TRUE(RoSurfaceBox_ZRotationEnabled(box));
    EXPECT_EQ(RoSurfaceBox_AsymmetryDetectionType(box), RO_BOX_ASYMMETRY_TYPE_ALONG_WIDTH_AXIS);
    EXPECT_EQ(kObject_Destroy(box), kOK);
}

TEST_F(SurfaceShapeTools, DimensionReadsItsFeaturesAfterTheBase)
{
    // Either feature missing is enough to fail the read.
    for (const std::string name : {"RefFeature", "Feature"})
    {
        SCOPED_TRACE(name);
        RoSurfaceDim dim = kNULL;
        ASSERT_EQ(RoSurfaceDim_Construct(&dim, Sensor(), kNULL), kOK);
        // The feature's element renamed, so that the dimension finds none.
        std::string text = RoToolGoldens::Text("SurfaceDimension", "full.xml");
        // The opening bracket is part of the search text, so "<Feature>" does not match inside
        // "<RefFeature>".
        text = RoConfigTest::Edited(RoConfigTest::Edited(text, "<" + name + ">", "<Other>"), "</" + name + ">", "</Other>");
        RoConfigTest::Document document(text);
        EXPECT_EQ(RoSurfaceDim_VRead(dim, document.xml, document.root), kERROR);
        // The base's part has been read.
        EXPECT_EQ(RoTool_Id(dim), 7);
        // A failed read therefore leaves a dimension that already carries the golden's base
        // values; the status is the only sign that it is incomplete.
        EXPECT_EQ(RoSurfaceTool_Source(dim), 1);
        EXPECT_EQ(RoSurfaceTool_ZAngleAnchor(dim), -5);
        EXPECT_EQ(kObject_Destroy(dim), kOK);
    }
}

TEST_F(SurfaceShapeTools, MissingOwnChildrenFailBeforeTheBase)
{
    struct Case
    {
        kType type;
        const char* element;
        // The whole element, which is replaced by nothing. A missing value gives kERROR_NOT_FOUND,
        // unlike the dimension's missing features, which give kERROR.
        const char* from;
        kStatus status;
    };
    const Case cases[] = {
        {xxRoSurfaceBox_type, "SurfaceBoundingBox", "<ZRotationEnabled>1</ZRotationEnabled>", kERROR_NOT_FOUND},
        {xxRoSurfaceBox_type, "SurfaceBoundingBox", "<AsymmetryDetectionType>2</AsymmetryDetectionType>",
         kERROR_NOT_FOUND},
        {xxRoSurfaceEllipse_type, "SurfaceEllipse", "<RegionEnabled>1</RegionEnabled>", kERROR_NOT_FOUND},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.from);
        RoTool tool = kNULL;
        ASSERT_EQ(RoTool_Construct(&tool, c.type, Sensor(), kNULL), kOK);
        EXPECT_EQ(Read(tool, c.element, c.from, ""), c.status);
        EXPECT_EQ(RoTool_Id(tool), -1);
        EXPECT_EQ(kObject_Destroy(tool), kOK);
    }
}

TEST_F(SurfaceShapeTools, GuardedSettersRefuseWhileNotConfigurable)
{
    RoSurfaceEllipse ellipse = kNULL;
    ASSERT_EQ(RoSurfaceEllipse_Construct(&ellipse, Sensor(), kNULL), kOK);
    sensor->SetState(RO_STATE_RUNNING);
    // The region starts disabled, so enabling it is the change that would show if the refusal
    // still stored the value.
    EXPECT_EQ(RoSurfaceEllipse_EnableRegion(ellipse, kTRUE), kERROR_STATE);
    EXPECT_FALSE(RoSurfaceEllipse_RegionEnabled(ellipse));
    EXPECT_FALSE(sensor->configModified);

    // The same ellipse accepts a change once the sensor is ready, so the refusal came from the
    // state and not from the tool.
    sensor->SetState(RO_STATE_READY);
    EXPECT_EQ(RoSurfaceEllipse_SetAsymmetryDetectionType(ellipse, RO_ELLIPSE_ASYMMETRY_TYPE_ALONG_MINOR_AXIS), kOK);
    EXPECT_EQ(RoSurfaceEllipse_AsymmetryDetectionType(ellipse), RO_ELLIPSE_ASYMMETRY_TYPE_ALONG_MINOR_AXIS);
    // The flag was still false after the refusal, so this setter is what raised it.
    EXPECT_TRUE(sensor->configModified);
    EXPECT_EQ(kObject_Destroy(ellipse), kOK);
}
