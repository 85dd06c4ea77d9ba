// The 32-bit atomic integer: the values each operation returns and leaves, and increments that race.
#include <Basis/Basis.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

TEST(kAtomic32s, OperationsReturnAndLeaveTheirValues)
{
    // One row per operation: the starting value, the call, what it returns and what it leaves in
    // the atomic. The lambdas capture nothing, so they convert to plain function pointers.
    struct Case
    {
        const char* name;
        k32s start;
        k32s (*operation)(kAtomic32s*);
        k32s returned;
        k32s left;
    };
    // Increment and decrement return the new value, exchange returns the old one, and
    // compare-exchange returns 1 or 0 for swapped or not, not the value it found. Incrementing
    // 0x7FFFFFFF wraps to the smallest k32s.
    const Case table[] = {
        {"increment", 1, [](kAtomic32s* a) { return kAtomic32s_Increment(a); }, 2, 2},
        {"decrement", 1, [](kAtomic32s* a) { return kAtomic32s_Decrement(a); }, 0, 0},
        {"exchange", 3, [](kAtomic32s* a) { return kAtomic32s_Exchange(a, 5); }, 3, 5},
        {"compare-exchange, other value", 5, [](kAtomic32s* a) { return kAtomic32s_CompareExchange(a, 4, 7); }, 0, 5},
        {"compare-exchange, expected value", 5, [](kAtomic32s* a) { return kAtomic32s_CompareExchange(a, 5, 7); }, 1,
         7},
        {"get", -9, [](kAtomic32s* a) { return kAtomic32s_Get(a); }, -9, -9},
        {"increment past the largest value", 0x7FFFFFFF, [](kAtomic32s* a) { return kAtomic32s_Increment(a); },
         (k32s)0x80000000, (k32s)0x80000000},
    };
    for (const Case& c : table)
    {
        kAtomic32s atomic;
        kAtomic32s_Init(&atomic, c.start);

        EXPECT_EQ(c.operation(&atomic), c.returned) << c.name;
        EXPECT_EQ(kAtomic32s_Get(&atomic), c.left) << c.name;
    }
}

TEST(kAtomic32s, IncrementsFromTwoThreadsAreAllCounted)
{
    kAtomic32s atomic;
    kAtomic32s_Init(&atomic, 1);

    // Starting from 1, two threads with 10000 increments each must end at 1 + 20000 = 20001. A
    // lost update would leave a smaller number.
    auto count = [&] {
        for (int i = 0; i < 10000; ++i)
            kAtomic32s_Increment(&atomic);
    };
    std::thread first(count), second(count);
    first.join();
    second.join();

    EXPECT_EQ(kAtomic32s_Get(&atomic), 20001);
}

TEST(kAtomic32s, ExchangesFromManyThreadsLoseNoValue)
{
    // Each thread swaps its own tokens in; every token swapped in comes out exactly once.
    constexpr int threads = 4, perThread = 5000;
    kAtomic32s atomic;
    // One list per worker, sized before the threads start, so each thread appends to its own
    // without a lock.
    std::vector<std::vector<k32s>> taken(threads);
    std::vector<std::thread> workers;

    // -1 is outside the workers' tokens 0 to 19999, so the starting value can be followed like any
    // other token.
    kAtomic32s_Init(&atomic, -1);
    for (int t = 0; t < threads; ++t)
    {
        workers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i)
                taken[t].push_back(kAtomic32s_Exchange(&atomic, t * perThread + i));
        });
    }
    for (std::thread& worker : workers)
        worker.join();

    // Tokens run from -1 to 19999 and are shifted by one to serve as indexes 0 to 20000, hence the
    // extra element.
    std::vector<int> seen(threads * perThread + 1, 0);
    // The last token swapped in was not taken by any thread and is still in the atomic. Without it
    // one entry would stay at zero.
    ++seen[kAtomic32s_Get(&atomic) + 1];
    for (const auto& list : taken)
        for (k32s value : list)
            ++seen[value + 1];

    // If every entry is exactly 1, no token was lost and none was handed out twice.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), (long)seen.size());
}
