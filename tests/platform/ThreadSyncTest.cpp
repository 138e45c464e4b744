/*
 * Checks the layer's Win32-style threads, events, critical sections, interlocked operations, waits
 * and sleeps on a POSIX system. Workers run a lambda of the test and report through captured
 * locals or their exit code, which the test reads after it has waited for them. Order between
 * threads is forced with events or suspended starts, not with delays. Where a finite wait or sleep
 * has to run out, a fixture installs a manual clock and the test thread moves it until the worker
 * has ended.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/win/Clock.h"
#include "platform/win/CriticalSection.h"
#include "platform/win/Event.h"
#include "platform/win/Interlocked.h"
#include "platform/win/KernelObject.h"
#include "platform/win/LastError.h"
#include "platform/win/SystemTime.h"
#include "platform/win/Thread.h"
#include "platform/win/Wait.h"

namespace {

// Runs `body` on a thread of the layer; the handle is closed by the caller.
template <typename Body>
HANDLE StartWorker(Body* body) {
  // A lambda without captures converts to a plain thread routine, so the body travels as the
  // parameter. Only its address is passed: the body must outlive the thread. What the body returns
  // becomes the exit code.
  return CreateThread(nullptr, 0, [](LPVOID parameter) -> DWORD { return (*static_cast<Body*>(parameter))(); }, body, 0,
                      nullptr);
}

// Steps the manual clock until the thread has finished: a time-out inside it then happens
// without any real waiting, however the two threads are scheduled.
void AdvanceUntilFinished(HANDLE thread) {
  // The zero time-out makes this a poll; a real wait here would block the one thread that moves
  // the clock. A refused handle gives WAIT_FAILED and ends the loop too, while a thread that waits
  // for something other than time would keep it running forever.
  while (WaitForSingleObject(thread, 0) == WAIT_TIMEOUT) {
    platform::AdvanceManualClock(10);
    std::this_thread::yield();
  }
}

// Replaces the clock before each test and gives the system clock back afterwards, so that tests
// outside the fixture do not run on a stopped clock.
class ManualClock : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetManualClock(1000, 1700000000); }
  void TearDown() override { platform::UseSystemClock(); }
};

}  // namespace

// The id is the system's own thread id on every thread, and in a child made by fork() after
// the parent asked for its own: an id kept from the parent would name a thread of another
// process.
TEST(ThreadIds, AreTheSystemsOwnOnEveryThreadAndInAForkedChild) {
  EXPECT_EQ(GetCurrentThreadId(), static_cast<DWORD>(gettid()));
  DWORD seen = 0, system = 0;
  // The join orders the two writes before the reads below, so plain variables are enough.
  std::thread([&] {
    seen = GetCurrentThreadId();
    system = static_cast<DWORD>(gettid());
  }).join();
  EXPECT_EQ(seen, system);
  EXPECT_NE(seen, GetCurrentThreadId());
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child answers through its exit status. It leaves with _exit so that it neither runs the
  // remaining tests nor flushes output buffers inherited from the parent.
  if (child == 0) ::_exit(GetCurrentThreadId() == static_cast<DWORD>(gettid()) ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(CriticalSection, OwnerEntersAgainWhileOthersAreKeptOut) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  // The section is now held twice, so two leaves are needed before another thread can get in.
  EXPECT_TRUE(TryEnterCriticalSection(&section));  // recursive for the owner

  // Two auto-reset events keep the threads in step: mayTry starts one attempt and tried reports
  // that it is over. Each wait uses up its signal, so the second round cannot start on the first
  // round's.
  HANDLE mayTry = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE tried = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  std::vector<BOOL> attempts;
  auto other = [&]() -> DWORD {
    for (int round = 0; round < 2; ++round) {
      WaitForSingleObject(mayTry, INFINITE);
      const BOOL entered = TryEnterCriticalSection(&section);
      // A section has to be left by the thread that entered it, so a successful attempt is undone
      // here.
      if (entered) LeaveCriticalSection(&section);
      // No lock is needed for the vector: the test reads it only after the thread has ended.
      attempts.push_back(entered);
      SetEvent(tried);
    }
    return 0;
  };
  HANDLE thread = StartWorker(&other);

  // The count goes from 2 to 1, so the first attempt fails; the second leave brings it to 0 and
  // the next attempt succeeds. That is the expected FALSE, TRUE.
  LeaveCriticalSection(&section);  // still held once
  SetEvent(mayTry);
  WaitForSingleObject(tried, INFINITE);
  LeaveCriticalSection(&section);  // now free
  SetEvent(mayTry);
  WaitForSingleObject(tried, INFINITE);
  ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(attempts, (std::vector<BOOL>{FALSE, TRUE}));

  DeleteCriticalSection(&section);
  for (HANDLE handle : {mayTry, tried, thread}) CloseHandle(handle);
}

TEST(CriticalSection, KeepsACounterExactUnderContention) {
  struct Shared {
    CRITICAL_SECTION section;
    // A plain long on purpose: the section alone keeps increments from being lost. The other
    // counter is raised outside the section and relies on the interlocked call alone.
    long counter = 0;
    volatile LONG interlocked = 0;
  } shared;
  ASSERT_TRUE(InitializeCriticalSectionAndSpinCount(&shared.section, 4000));
  auto work = [&shared]() -> DWORD {
    for (int i = 0; i < 20000; ++i) {
      EnterCriticalSection(&shared.section);
      ++shared.counter;
      LeaveCriticalSection(&shared.section);
      InterlockedIncrement(&shared.interlocked);
    }
    return 0;
  };
  HANDLE threads[4];
  for (HANDLE& thread : threads) thread = StartWorker(&work);
  ASSERT_EQ(WaitForMultipleObjects(4, threads, TRUE, INFINITE), WAIT_OBJECT_0);
  // 4 threads × 20000 rounds = 80000; a single lost update would make the number smaller.
  EXPECT_EQ(shared.counter, 80000);
  EXPECT_EQ(shared.interlocked, 80000);
  for (HANDLE thread : threads) CloseHandle(thread);
  DeleteCriticalSection(&shared.section);
}

TEST(Interlocked, ReturnValuesFollowThePlatform) {
  // Increment and decrement return the new value, the other calls the value before the change. The
  // variable goes 5, 6, 5, 12, 15, then 15 | 0x100 = 0x10F, which the AND leaves as it is.
  // Comparing with 99 stores nothing; comparing with 0x10F stores 1.
  volatile LONG value = 5;
  EXPECT_EQ(InterlockedIncrement(&value), 6);
  EXPECT_EQ(InterlockedDecrement(&value), 5);
  EXPECT_EQ(InterlockedExchange(&value, 12), 5);
  EXPECT_EQ(InterlockedExchangeAdd(&value, 3), 12);
  EXPECT_EQ(InterlockedOr(&value, 0x100), 15);
  EXPECT_EQ(InterlockedAnd(&value, 0x10F), 0x10F);
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 99), 0x10F);  // no match: unchanged
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 0x10F), 0x10F);
  EXPECT_EQ(value, 1);
}

TEST(Event, AutoResetReleasesOneWaiterPerSignal) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  std::atomic<int> released{0};
  auto waiter = [&]() -> DWORD {
    const DWORD result = WaitForSingleObject(event, INFINITE);
    // Counted before the thread ends, so a finished waiter is certain to be in the total.
    ++released;
    return result;
  };
  HANDLE threads[2] = {StartWorker(&waiter), StartWorker(&waiter)};

  // It does not matter whether a waiter is already waiting: an auto-reset event stays set until
  // one wait takes it.
  SetEvent(event);
  const DWORD first = WaitForMultipleObjects(2, threads, FALSE, INFINITE);
  ASSERT_LT(first, 2u);
  // A wait for any returns the index of the finished thread, 0 or 1, so 1 - first is the one still
  // waiting. The assertion above keeps that index within the array.
  HANDLE other = threads[1 - first];
  EXPECT_EQ(WaitForSingleObject(other, 0), WAIT_TIMEOUT);  // the signal was used up
  EXPECT_EQ(released.load(), 1);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);

  SetEvent(event);
  EXPECT_EQ(WaitForSingleObject(other, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(released.load(), 2);
  for (HANDLE handle : {threads[0], threads[1], event}) CloseHandle(handle);
}

TEST(Event, ManualResetReleasesEveryWaiterAndStaysSet) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  auto waiter = [&]() -> DWORD { return WaitForSingleObject(event, INFINITE); };
  HANDLE threads[3];
  for (HANDLE& thread : threads) thread = StartWorker(&waiter);
  SetEvent(event);
  ASSERT_EQ(WaitForMultipleObjects(3, threads, TRUE, INFINITE), WAIT_OBJECT_0);
  for (HANDLE thread : threads) {
    // Starts at 1 because WAIT_OBJECT_0 is 0: a call that failed to write the code would otherwise
    // look like success.
    DWORD code = 1;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, WAIT_OBJECT_0);
  }
  // Asked twice, since a single successful wait would not tell a manual-reset event from an
  // auto-reset one.
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  ResetEvent(event);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  for (HANDLE thread : threads) CloseHandle(thread);
  CloseHandle(event);
}

TEST(Event, InitialStateAndNamesWithinTheProcess) {
  HANDLE set = CreateEventA(nullptr, FALSE, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(set, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(set, 0), WAIT_TIMEOUT);

  HANDLE named = CreateEventA(nullptr, TRUE, FALSE, "Tavolex.Test.Event");
  // Creation itself has to reset the last error, as this is how a caller tells a new event from an
  // existing one. It must be read before another call changes it.
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  HANDLE again = CreateEventA(nullptr, TRUE, FALSE, "Tavolex.Test.Event");
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // Two handles, one object: a signal set through the first is seen through the second.
  EXPECT_NE(named, again);
  SetEvent(named);
  EXPECT_EQ(WaitForSingleObject(again, 0), WAIT_OBJECT_0);
  for (HANDLE handle : {set, named, again}) CloseHandle(handle);
}

TEST(Wait, RefusesBadHandlesAndArguments) {
  HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  ASSERT_TRUE(CloseHandle(event));
  // In turn a handle already closed, null, a value not obtained from any create call, and the
  // current-thread pudo handle, which this layer does not accept for waiting.
  for (HANDLE handle : {event, static_cast<HANDLE>(nullptr), reinterpret_cast<HANDLE>(0x7777), GetCurrentThread()}) {
    // Cleared in each round, so the error of the previous handle cannot pass for this one's.
    SetLastError(0);
    EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  }
  EXPECT_FALSE(SetEvent(event));

  HANDLE live = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  // The event is set, so the wait could succeed at once; it is the repeated handle that gets it
  // refused.
  HANDLE twice[2] = {live, live};
  EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(WaitForMultipleObjects(0, twice, FALSE, 0), WAIT_FAILED);
  CloseHandle(live);
}

TEST_F(ManualClock, WaitAnyGivesTheLowestSignalledIndexOrTimesOut) {
  HANDLE events[3];
  for (HANDLE& event : events) event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  SetEvent(events[2]);
  SetEvent(events[1]);
  // Index 1 wins although event 2 was set first. The wait takes only event 1, so the same call
  // then finds event 2.
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 2);

  ULONGLONG returnedAt = 0;
  auto waiter = [&]() -> DWORD {
    const DWORD result = WaitForMultipleObjects(3, events, FALSE, 500);
    // Read in the waiter as soon as the wait returns, because the test thread may move the clock
    // further before it notices that the thread has ended.
    returnedAt = platform::MonotonicNanoseconds();
    return result;
  };
  // Taken before the thread exists, so the difference covers the whole wait of 500 ms, which is
  // 500,000,000 ns. The clock moves in steps and may overshoot, hence "at least".
  const ULONGLONG start = platform::MonotonicNanoseconds();
  HANDLE thread = StartWorker(&waiter);
  AdvanceUntilFinished(thread);
  DWORD result = 0;
  GetExitCodeThread(thread, &result);
  EXPECT_EQ(result, WAIT_TIMEOUT);
  EXPECT_GE(returnedAt - start, 500'000'000ULL);  // clock time, not real time
  CloseHandle(thread);
  for (HANDLE event : events) CloseHandle(event);
}

TEST_F(ManualClock, WaitAllTakesEveryObjectTogetherOrNone) {
  // The first event is set and the second is not, so the wait for both has to run out.
  HANDLE events[2] = {CreateEventA(nullptr, FALSE, TRUE, nullptr), CreateEventA(nullptr, FALSE, FALSE, nullptr)};
  auto waiter = [&]() -> DWORD { return WaitForMultipleObjects(2, events, TRUE, 300); };
  HANDLE thread = StartWorker(&waiter);
  AdvanceUntilFinished(thread);
  DWORD result = 0;
  GetExitCodeThread(thread, &result);
  EXPECT_EQ(result, WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(events[0], 0), WAIT_OBJECT_0);  // not taken by the failed wait-all
  CloseHandle(thread);

  // The check above used up this auto-reset event, so it must be set again along with the second.
  SetEvent(events[0]);
  SetEvent(events[1]);
  EXPECT_EQ(WaitForMultipleObjects(2, events, TRUE, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForMultipleObjects(2, events, FALSE, 0), WAIT_TIMEOUT);  // both auto-reset were taken
  for (HANDLE event : events) CloseHandle(event);
}

TEST_F(ManualClock, SleepEndsWhenTheClockPassesItsEnd) {
  ULONGLONG sleptFor = 0;
  auto sleeper = [&]() -> DWORD {
    // Read inside the thread, since the clock may have moved before the thread got this far. 60000
    // ms are 60,000,000,000 ns.
    const ULONGLONG before = platform::MonotonicNanoseconds();
    Sleep(60000);
    sleptFor = platform::MonotonicNanoseconds() - before;
    return 0;
  };
  HANDLE thread = StartWorker(&sleeper);
  AdvanceUntilFinished(thread);
  EXPECT_GE(sleptFor, 60000'000'000ULL);
  CloseHandle(thread);
}

TEST(Thread, SuspendedThreadRunsAfterResumeAndReportsItsExitCode) {
  struct State {
    std::atomic<bool> ran{false};
    DWORD seenId = 0;
  } state;
  // Passed to CreateThread directly, so it cannot capture anything and reaches the state through
  // its parameter.
  auto routine = [](LPVOID parameter) -> DWORD {
    auto* s = static_cast<State*>(parameter);
    s->seenId = GetCurrentThreadId();
    s->ran = true;
    return 42;
  };
  DWORD id = 0;
  // Started suspended, which makes the checks before ResumeThread independent of scheduling.
  HANDLE thread = CreateThread(nullptr, 0, routine, &state, CREATE_SUSPENDED, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_NE(id, GetCurrentThreadId());
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
  EXPECT_FALSE(state.ran.load());

  // The result is the suspend count before the call: 1 here, and 0 below once the thread has
  // finished.
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);  // stays signalled
  EXPECT_EQ(ResumeThread(thread), 0u);
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_EQ(state.seenId, id);
  EXPECT_TRUE(CloseHandle(thread));
  EXPECT_FALSE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(Thread, RuntimeThreadsGiveTheSameKindOfHandle) {
  unsigned id = 0;
  unsigned half = 21;
  // Returns an integer, with 0 for failure, that converts to an ordinary HANDLE. The thread
  // doubles 21, so the exit code is 42.
  const std::uintptr_t handle = _beginthreadex(
      nullptr, 0, [](void* value) -> unsigned { return *static_cast<unsigned*>(value) * 2; }, &half, CREATE_SUSPENDED, &id);
  ASSERT_NE(handle, 0u);
  HANDLE thread = reinterpret_cast<HANDLE>(handle);
  EXPECT_NE(id, 0u);
  ResumeThread(thread);
  ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 42u);
  CloseHandle(thread);
}

TEST(Thread, HandleClosedBeforeTheThreadEnds) {
  HANDLE go = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  auto routine = [&]() -> DWORD {
    WaitForSingleObject(go, INFINITE);
    // The last use of the captured locals: work added after it could touch them when the test has
    // already returned.
    SetEvent(done);
    return 7;
  };
  HANDLE thread = StartWorker(&routine);
  EXPECT_TRUE(CloseHandle(thread));  // the thread runs on without its handle
  SetEvent(go);
  // With the handle closed, the event is what tells the test that the thread went on running.
  EXPECT_EQ(WaitForSingleObject(done, INFINITE), WAIT_OBJECT_0);
  CloseHandle(go);
  CloseHandle(done);
}

TEST(Thread, PriorityIsKeptPerThread) {
  // The thread reads its own priority and returns it as the exit code, which shows that the value
  // set from outside is the one seen inside.
  auto routine = [](LPVOID) -> DWORD { return static_cast<DWORD>(GetThreadPriority(GetCurrentThread())); };
  HANDLE thread = CreateThread(nullptr, 0, routine, nullptr, CREATE_SUSPENDED, nullptr);
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL);
  EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_HIGHEST));
  // A refused value must leave the earlier one in place: the thread still reports
  // THREAD_PRIORITY_HIGHEST.
  EXPECT_FALSE(SetThreadPriority(thread, 5));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  ResumeThread(thread);
  WaitForSingleObject(thread, INFINITE);
  DWORD seenInside = 0;
  GetExitCodeThread(thread, &seenInside);
  EXPECT_EQ(seenInside, static_cast<DWORD>(THREAD_PRIORITY_HIGHEST));
  CloseHandle(thread);

  EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL));
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_BELOW_NORMAL);
  EXPECT_EQ(GetThreadPriority(reinterpret_cast<HANDLE>(0x7777)), THREAD_PRIORITY_ERROR_RETURN);
}
