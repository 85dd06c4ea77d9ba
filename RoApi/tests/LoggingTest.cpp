// Entries logged through the library: formatting, options and function, and the user handler.
#include "LogCapture.h"

#include <RoApi/Logging/Logging.h>

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
// An entry with this bit is also offered to the user handler, and its format has the positional
// markers stripped before it is logged.
constexpr k64u handlerBit = 0x100000000;

// What the user handler saw. It formats the entry itself (positions stripped), using up its arguments.
struct HandlerCalls
{
    int count = 0;
    void* context = kNULL;
    // A shallow copy whose text pointers belong to the caller. The texts are therefore copied into
    // the strings below, and only the number fields are read from here after the call.
    kLogArgs args = {};
    std::string format;
    std::string function;
    std::string formatted;
};

// Plays a handler that formats the entry for itself and keeps the result in the HandlerCalls it
// gets as context.
int RecordCall(void* context, const kLogArgs* args, va_list arguments)
{
    HandlerCalls* calls = static_cast<HandlerCalls*>(context);
    char format[256];
    char text[256];

    Ro::Logging::StripPositionalParameters(args->message, format, sizeof(format));
    // Leaves the argument list used up, so the logger needs a separate copy of it for its own
    // formatting.
    vsnprintf(text, sizeof(text), format, arguments);
    calls->count++;
    calls->context = context;
    calls->args = *args;
    calls->format = args->message;
    calls->function = args->function ? args->function : "(null)";
    calls->formatted = text;
    return 0;
}

// Serves only as a second function address for the removal test.
int OtherHandler(void*, const kLogArgs*, va_list)
{
    return 0;
}

// Installs a handler for one test and removes it after.
struct InstalledHandler
{
    // Its address is the registered context, and removal has to name the same address.
    HandlerCalls calls;

    InstalledHandler()
    {
        Ro::Logging::SetUserLogHandler(RecordCall, &calls);
    }
    ~InstalledHandler()
    {
        Ro::Logging::RemoveUserLogHandler(RecordCall, &calls);
    }
};
} // namespace

// The file and line arguments leave no trace in the entry, and a null function reaches the log as
// null and not as an empty text.
TEST(RoLogging, LogsTheFormattedMessageWithOptionsAndFunction)
{
    LogCapture log;

    EXPECT_EQ(Ro::Logging::Ro_Debug_Log(5, "unused.cpp", 0x11, "Loop::Run", "%d items in %s", 3, "queue"), kOK);
    EXPECT_EQ(Ro::Logging::Ro_Debug_Log(-1, kNULL, 0, kNULL, "%s", "plain"), kOK);

    const std::vector<LogEntry> expected = {{0x11, "Loop::Run", "3 items in queue"}, {0, std::nullopt, "plain"}};
    EXPECT_EQ(log.Entries(), expected);
}

// The flag is set and a handler is installed, yet it is not called, because there is no format to
// hand over.
TEST(RoLogging, NullFormatLogsEmptyTextAndSkipsTheHandler)
{
    InstalledHandler handler;
    LogCapture log;

    EXPECT_EQ(Ro::Logging::Ro_Debug_Log(0, kNULL, handlerBit | 0x2, "F", kNULL), kOK);

    const std::vector<LogEntry> expected = {{handlerBit | 0x2, "F", ""}};
    EXPECT_EQ(log.Entries(), expected);
    EXPECT_EQ(handler.calls.count, 0);
}

// Handler and log end up with the same text because the markers name the arguments in their order,
// 1, 2, 3. Stripping only removes the numbers and reorders nothing.
TEST(RoLogging, FlaggedEntryGoesUnformattedToTheHandlerAndStrippedToTheLog)
{
    InstalledHandler handler;
    LogCapture log;
    const kDateTime before = kDateTime_Now();

    // The handler uses up its arguments; the entry is still formatted from intact ones.
    EXPECT_EQ(Ro::Logging::Ro_Debug_Log(0, kNULL, handlerBit | 0x1, "Sensor::Connect", "%1$s:%2$d (%3$s)",
                                        "10.0.0.2", 3190, "control"),
              kOK);

    // Fatal, since the values checked below are only filled in by a call.
    ASSERT_EQ(handler.calls.count, 1);
    EXPECT_EQ(handler.calls.context, &handler.calls);
    EXPECT_EQ(handler.calls.args.options, handlerBit | 0x1);
    EXPECT_EQ(handler.calls.args.flags, 0u);
    EXPECT_GE(handler.calls.args.dateTime, before);
    EXPECT_LE(handler.calls.args.dateTime, kDateTime_Now());
    EXPECT_EQ(handler.calls.function, "Sensor::Connect");
    EXPECT_EQ(handler.calls.format, "%1$s:%2$d (%3$s)");
    EXPECT_EQ(handler.calls.formatted, "10.0.0.2:3190 (control)");

    const std::vector<LogEntry> expected = {{handlerBit | 0x1, "Sensor::Connect", "10.0.0.2:3190 (control)"}};
    EXPECT_EQ(log.Entries(), expected);
}

TEST(RoLogging, FlaggedEntryIsStrippedWithoutAHandler)
{
    LogCapture log;

    EXPECT_EQ(Ro::Logging::Ro_Debug_Log(0, kNULL, handlerBit, kNULL, "%1$s=%2$d", "id", 7), kOK);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "id=7");
}

// The options have their top bit set but not the handler bit, so high bits in general do not lead
// to the handler.
TEST(RoLogging, UnflaggedEntryDoesNotReachTheHandler)
{
    InstalledHandler handler;
    LogCapture log;

    EXPECT_EQ(Ro::Logging::Ro_Debug_Log(0, kNULL, 0x8000000000000002, kNULL, "%d", 1), kOK);
    EXPECT_EQ(handler.calls.count, 0);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"1"});
}

TEST(RoLogging, FormatTooLongToStripIsNotLogged)
{
    InstalledHandler handler;
    LogCapture log;
    // With the terminating zero this is one byte more than MessageCapacity. Passed as an argument
    // it is merely cut, since the format "%s" itself fits; passed as the format it cannot be
    // stripped and the call fails before anything is logged.
    const std::string format(Ro::Logging::MessageCapacity, 'x');

    EXPECT_EQ(Ro::Logging::Ro_Debug_Log(0, kNULL, handlerBit, kNULL, "%s", format.c_str()), kOK); // as an argument
    log.Clear();

    EXPECT_EQ(Ro::Logging::Ro_Debug_Log(0, kNULL, handlerBit, kNULL, format.c_str()), kERROR_STATE);
    EXPECT_TRUE(log.Entries().empty());
}

TEST(RoLogging, LongMessageIsLoggedCut)
{
    LogCapture log;
    // Has to stay longer than MessageCapacity - 1, or nothing would be cut.
    const std::string text(600, 'y');

    EXPECT_EQ(Ro::Logging::Ro_Debug_Log(0, kNULL, 0, kNULL, "%s", text.c_str()), kOK);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{std::string(Ro::Logging::MessageCapacity - 1, 'y')});
}

// There is a single slot for a handler with its context. Setting a second pair replaces the first,
// so each has seen one entry after two calls, and removal takes effect only when both function and
// context match.
TEST(RoLogging, HandlerIsReplacedAndRemovedOnlyByItsOwnPair)
{
    HandlerCalls first;
    HandlerCalls second;
    const auto logFlagged = [] { Ro::Logging::Ro_Debug_Log(0, kNULL, handlerBit, kNULL, "entry"); };

    EXPECT_EQ(Ro::Logging::SetUserLogHandler(RecordCall, &first), kOK);
    logFlagged();
    EXPECT_EQ(Ro::Logging::SetUserLogHandler(RecordCall, &second), kOK);
    logFlagged();
    EXPECT_EQ(first.count, 1);
    EXPECT_EQ(second.count, 1);

    // Another context or another handler leaves the installed pair in place, and still succeeds.
    EXPECT_EQ(Ro::Logging::RemoveUserLogHandler(RecordCall, &first), kOK);
    EXPECT_EQ(Ro::Logging::RemoveUserLogHandler(OtherHandler, &second), kOK);
    logFlagged();
    EXPECT_EQ(second.count, 2);

    // The matching pair is removed before the HandlerCalls it points to go out of scope.
    EXPECT_EQ(Ro::Logging::RemoveUserLogHandler(RecordCall, &second), kOK);
    logFlagged();
    EXPECT_EQ(second.count, 2);
    EXPECT_EQ(first.count, 1);
}
