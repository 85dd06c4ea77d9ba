// The exception's contents and the log block its construction writes.
#include "LogCapture.h"

#include <RoApi/Exceptions/Exception.h>

#include <gtest/gtest.h>

#include <functional>

namespace
{
// The options word expected on each line of an exception's log block. It lacks the 0x100000000 bit
// that sends an entry to the user log handler.
constexpr k64u thrownOptions = 0x8000000000000002;

// The function argument must tell null from empty: std::nullopt stands for an entry with a null
// function and "" for one with an empty function, and the comparison of entries keeps the two
// apart.
LogEntry Line(std::optional<std::string> function, std::string message)
{
    return {thrownOptions, std::move(function), std::move(message)};
}

// One way to construct an exception, with the values and the log block it must produce.
struct ConstructorCase
{
    const char* form;
    // A callable rather than a finished exception, because construction itself logs: it has to run
    // while the row's LogCapture is listening, not while the table is built.
    std::function<Ro::Exception()> make;
    int status;
    const char* source;
    // The expected message. Without a text it is the name of the status, such as "kERROR_TIMEOUT".
    const char* what;
    std::vector<LogEntry> log;
};
} // namespace

TEST(RoException, EachConstructorHoldsItsValuesAndLogsItsBlock)
{
    // The percent signs in the plain texts prove that such a text is kept as data and not used as
    // a format. In the located row "bad %d of %s" with 3 and "%s" becomes "bad 3 of %s", so an
    // inserted text is not formatted a second time either. Status -4 has no name of its own: the
    // number is kept and the name shown is kERROR_UNKNOWN.
    const ConstructorCase table[] = {
        {"default", [] { return Ro::Exception(); }, kERROR, "", "kERROR",
         {Line("", "*** Exception thrown ***"), Line("", "Status: 0"), Line("", "Reason: kERROR")}},
        {"status", [] { return Ro::Exception(kERROR_TIMEOUT); }, kERROR_TIMEOUT, "", "kERROR_TIMEOUT",
         {Line("", "*** Exception thrown ***"), Line("", "Status: -993"), Line("", "Reason: kERROR_TIMEOUT")}},
        {"text", [] { return Ro::Exception("C:/data/%s%n%d.srf"); }, kERROR, "", "C:/data/%s%n%d.srf",
         {Line("", "*** Exception thrown ***"), Line("", "Status: 0"), Line("", "Reason: C:/data/%s%n%d.srf")}},
        {"null text", [] { return Ro::Exception((const char*)kNULL); }, kERROR, "", "kERROR",
         {Line("", "*** Exception thrown ***"), Line("", "Status: 0"), Line("", "Reason: kERROR")}},
        {"string", [] { return Ro::Exception(std::string("100% %s")); }, kERROR, "", "100% %s",
         {Line("", "*** Exception thrown ***"), Line("", "Status: 0"), Line("", "Reason: 100% %s")}},
        {"status and string", [] { return Ro::Exception(kERROR_NOT_FOUND, std::string("no %n file")); },
         kERROR_NOT_FOUND, "", "no %n file",
         {Line("", "*** Exception thrown ***"), Line("", "Status: -999"), Line("", "Reason: no %n file")}},
        {"located, no format", [] { return Ro::Exception(12, "Tool.cpp", kERROR_PARAMETER, "Tool::Run", kNULL); },
         kERROR_PARAMETER, "Tool::Run", "kERROR_PARAMETER",
         {Line("Tool::Run", "*** Exception thrown *** "), Line("Tool::Run", "Location: Tool.cpp(12)"),
          Line("Tool::Run", "Status: -997 (kERROR_PARAMETER)"), Line("Tool::Run", "Reason: kERROR_PARAMETER")}},
        {"located at line 0, format, no function",
         [] { return Ro::Exception(0, "a.cpp", -4, kNULL, "bad %d of %s", 3, "%s"); }, -4, "", "bad 3 of %s",
         {Line(std::nullopt, "*** Exception thrown *** "), Line(std::nullopt, "Location: a.cpp(0)"),
          Line(std::nullopt, "Status: -4 (kERROR_UNKNOWN)"), Line(std::nullopt, "Reason: bad 3 of %s")}},
        {"negative line", [] { return Ro::Exception(-1, "a.cpp", kERROR_STATE, "F", kNULL); }, kERROR_STATE, "F",
         "kERROR_STATE",
         {Line("F", "*** Exception thrown ***"), Line("F", "Status: -1000"), Line("F", "Reason: kERROR_STATE")}},
        {"null file", [] { return Ro::Exception(7, kNULL, kERROR_STATE, kNULL, "x=%d", 5); }, kERROR_STATE, "", "x=5",
         {Line("", "*** Exception thrown ***"), Line("", "Status: -1000"), Line("", "Reason: x=5")}},
    };

    for (const ConstructorCase& row : table)
    {
        // Declared before the exception so that it is already listening when the constructor logs,
        // and new for each row so that earlier blocks do not count.
        LogCapture log;
        Ro::Exception exception = row.make();

        EXPECT_EQ(exception.Status(), row.status) << row.form;
        EXPECT_STREQ(exception.Source(), row.source) << row.form;
        EXPECT_STREQ(exception.what(), row.what) << row.form;
        EXPECT_EQ(log.Entries(), row.log) << row.form;
    }
}

// The limit is inclusive: 200 characters are cut to the first 127, while a text of exactly 127
// comes back whole. The cut is silent and applies alike to C strings, strings, and formatted
// messages.
TEST(RoException, MessageKeepsAtMost127Characters)
{
    const std::string longText(200, 'x');
    const std::string cut(127, 'x');

    // Comparing with a std::string compares the characters, not the pointers. The temporary
    // exception lives until the end of the full expression, so the pointer from what() is still
    // valid here.
    EXPECT_EQ(Ro::Exception(longText.c_str()).what(), cut);
    EXPECT_EQ(Ro::Exception(longText).what(), cut);
    EXPECT_EQ(Ro::Exception(kERROR, longText).what(), cut);
    EXPECT_EQ(Ro::Exception(1, "f.cpp", kERROR, "F", "%s", longText.c_str()).what(), cut);
    EXPECT_EQ(Ro::Exception(std::string(127, 'y')).what(), std::string(127, 'y'));
}

// A text that cannot be built is no message: the failure propagates out of the constructor instead.
TEST(RoException, ALocatedFormatThatCannotBeFilledInThrowsItsFailure)
{
    LogCapture log;
    // This depends on the process still running in the default C locale. After a setlocale call to
    // one that can encode the accented letter, the conversion would succeed and the line after the
    // constructor would report a failure.
    try
    {
        // A wide text that the C locale cannot write as bytes.
        Ro::Exception exception(3, "a.cpp", kERROR_STATE, "F", "name %ls", L"caf\u00e9");
        ADD_FAILURE() << "constructed with the message '" << exception.what() << "'";
    }
    catch (const Ro::Exception& failure)
    {
        // The status is that of the failed formatting and not the kERROR_STATE passed to the
        // constructor.
        EXPECT_EQ(failure.Status(), kERROR_FORMAT);
        EXPECT_STREQ(failure.what(), "kERROR_FORMAT");
    }
    // Only the block of the formatting failure appears. Nothing names a.cpp or F, so the located
    // exception must not log any line before its message is complete.
    EXPECT_EQ(log.Entries(), (std::vector<LogEntry>{Line("", "*** Exception thrown ***"), Line("", "Status: -984"),
                                                    Line("", "Reason: kERROR_FORMAT")}));
}

TEST(RoTest, PassesOnSuccessWithoutLogging)
{
    LogCapture log;

    EXPECT_NO_THROW(Ro::Test(kOK));
    EXPECT_NO_THROW(Ro::Test(kOK, "unused"));
    EXPECT_TRUE(log.Entries().empty());
}

// Neither zero nor a positive value counts as success by itself: kERROR is 0 and the unnamed
// status 2 is positive, and both throw. A given text replaces the status name and is taken
// literally, so "%s" stays in it; a null text gives the name again.
TEST(RoTest, ThrowsTheFailedStatus)
{
    const struct
    {
        std::function<void()> test;
        int status;
        const char* what;
    } table[] = {
        {[] { Ro::Test(kERROR_TIMEOUT); }, kERROR_TIMEOUT, "kERROR_TIMEOUT"},
        {[] { Ro::Test(kERROR); }, kERROR, "kERROR"},
        {[] { Ro::Test(2); }, 2, "kERROR_UNKNOWN"},
        {[] { Ro::Test(kERROR_FORMAT, "bad %s header"); }, kERROR_FORMAT, "bad %s header"},
        {[] { Ro::Test(kERROR_FORMAT, kNULL); }, kERROR_FORMAT, "kERROR_FORMAT"},
    };
    for (const auto& row : table)
    {
        LogCapture log;
        try
        {
            row.test();
            // Not fatal, so the remaining rows still run.
            ADD_FAILURE() << row.what << ": no exception";
        }
        catch (const Ro::Exception& exception)
        {
            EXPECT_EQ(exception.Status(), row.status);
            EXPECT_STREQ(exception.what(), row.what);
            EXPECT_STREQ(exception.Source(), "");
        }
        // Built from the row; for status 2 the lines end in "Status: 2" and "Reason:
        // kERROR_UNKNOWN".
        const std::vector<LogEntry> expected = {Line("", "*** Exception thrown ***"),
                                                Line("", "Status: " + std::to_string(row.status)),
                                                Line("", std::string("Reason: ") + row.what)};
        EXPECT_EQ(log.Entries(), expected) << row.what;
    }
}

TEST(RoException, CopiesAndMovesWithoutLogging)
{
    Ro::Exception original(3, "f.cpp", kERROR_BUSY, "Loop::Run", "queue %d full", 4);
    // Starts after the original is constructed, so the original's own block is not recorded.
    LogCapture log;

    Ro::Exception copy(original);
    EXPECT_EQ(copy.Status(), kERROR_BUSY);
    EXPECT_STREQ(copy.Source(), "Loop::Run");
    EXPECT_STREQ(copy.what(), "queue 4 full");

    Ro::Exception moved(std::move(copy));
    EXPECT_STREQ(moved.what(), "queue 4 full");
    EXPECT_STREQ(moved.Source(), "Loop::Run");
    EXPECT_EQ(copy.Status(), kERROR_BUSY); // the moved-from exception keeps its status and loses its texts
    EXPECT_STREQ(copy.what(), "");
    EXPECT_STREQ(copy.Source(), "");

    Ro::Exception assigned(kERROR_FULL);
    // Constructing the target logs a block of its own, which is dropped here.
    log.Clear();
    assigned = original;
    EXPECT_EQ(assigned.Status(), kERROR_BUSY);
    EXPECT_STREQ(assigned.what(), "queue 4 full");

    Ro::Exception moveAssigned(kERROR_FULL);
    log.Clear();
    moveAssigned = std::move(assigned);
    EXPECT_STREQ(moveAssigned.Source(), "Loop::Run");
    EXPECT_STREQ(assigned.what(), "");

    // Both self-assignments go through a reference to the same object. The texts must survive
    // them, which a move that empties its source without checking for itself would break.
    Ro::Exception& self = moveAssigned;
    moveAssigned = self;
    moveAssigned = std::move(self);
    EXPECT_STREQ(moveAssigned.what(), "queue 4 full");
    EXPECT_STREQ(moveAssigned.Source(), "Loop::Run");

    EXPECT_TRUE(log.Entries().empty());
}

TEST(RoException, IsCaughtAsAStandardException)
{
    try
    {
        throw Ro::Exception(kERROR_MEMORY, std::string("out of buffers"));
    }
    catch (const std::exception& exception)
    {
        EXPECT_STREQ(exception.what(), "out of buffers");
        // Fatal on failure, because the reference cast on the next line would throw std::bad_cast
        // if the type were wrong.
        ASSERT_NE(dynamic_cast<const Ro::Exception*>(&exception), nullptr);
        EXPECT_EQ(dynamic_cast<const Ro::Exception&>(exception).Status(), kERROR_MEMORY);
    }
}
