// The common course of the runs: DelayMs, progress steps, the display thread, one run at a time.
#include "link/TransferRuns.h"

#include <thread>

#include "link/ComDownload.h"
#include "link/ComUpload.h"
#include "link/LinkSettings.h"

#include "platform/Tick.h"
#include "tests/link/RunFixture.h"

namespace {

using test::FakeWorkArea;

TEST(DelayMs, WaitsUntilMoreThanTheGivenTimeHasPassed) {
  for (int ms : {0, 1, 30}) {
    const uint32_t start = platform::GetTickCount();
    EXPECT_EQ(vlink::DelayMs(ms), 1);
    EXPECT_GT(platform::GetTickCount() - start, uint32_t(ms)) << ms;
  }
}

TEST(DelayMs, NegativeWaitsAsZeroInsteadOfForever) {
  std::atomic<bool> returned{false};
  std::thread t([&] { vlink::DelayMs(-1); returned = true; });
  for (int i = 0; i < 500 && !returned; ++i) platform::Sleep(10);
  EXPECT_TRUE(returned);
  if (!returned) t.detach(); else t.join();
}

struct ViewContext {
  ViewContext() {
    ctx.view = &view;
    ctx.data = &data;
    ctx.dataMutex = &mutex;
    ctx.dataWrites = &writes;
    ctx.transferDone = &done;
  }
  FakeWorkArea view;
  std::string data;
  uint64_t writes = 0;
  std::mutex mutex;
  std::atomic<uint8_t> done{0};
  vlink::RunContext ctx;
};

TEST(ProgressStep, AppendsOnlyTheNewTailOnceTheViewHoldsTheRest) {
  ViewContext v;
  v.view.Preset("the user's text");
  vlink::SetData(v.ctx, "");
  vlink::ProgressStep(v.ctx);  // first step: the whole (empty) text
  EXPECT_EQ(v.view.Text(), "");
  std::string expected;
  for (int i = 0; i < 100; ++i) {
    const std::string chunk = "line " + std::to_string(i) + "\r\n";
    vlink::AppendData(v.ctx, chunk.data(), chunk.size());
    expected += chunk;
    vlink::ProgressStep(v.ctx);
    vlink::ProgressStep(v.ctx);  // a second LF in the same chunk changes nothing
  }
  EXPECT_EQ(v.view.Text(), expected);
  EXPECT_EQ(v.view.Caret(), expected.size());
  EXPECT_EQ(v.view.Sets(), 1);
  EXPECT_EQ(v.view.Appends(), 100);
}

TEST(ProgressStep, ReplacesTheWholeTextWhenTheWorkingTextNoLongerExtendsTheView) {
  ViewContext v;
  vlink::SetData(v.ctx, "sent so far");
  vlink::ProgressStep(v.ctx);
  vlink::SetData(v.ctx, "start text");  // set back, as after a reply error
  vlink::ProgressStep(v.ctx);
  EXPECT_EQ(v.view.Text(), "start text");
  vlink::SetData(v.ctx, "start");  // shorter
  vlink::ProgressStep(v.ctx);
  EXPECT_EQ(v.view.Text(), "start");
  vlink::SetData(v.ctx, "XXXXXX");  // same length family, different bytes
  vlink::ProgressStep(v.ctx);
  EXPECT_EQ(v.view.Text(), "XXXXXX");
  vlink::SetData(v.ctx, "XXXXXX and more");
  vlink::ProgressStep(v.ctx);
  EXPECT_EQ(v.view.Text(), "XXXXXX and more");
  EXPECT_EQ(v.view.Sets(), 4);
  EXPECT_EQ(v.view.Appends(), 1);
}

TEST(DisplayRefreshThread, ShowsTheWorkingTextEverySecondWithoutMovingTheCaretAndStopsAtTheFlag) {
  ViewContext v;
  vlink::TransferRuns runs;
  vlink::SetData(v.ctx, "first");
  vlink::SetTransferDone(v.ctx, 0);  // the worker has started the run
  ASSERT_TRUE(runs.Start([] {}, [&] { vlink::DisplayRefreshThread(v.ctx); }));
  for (int i = 0; i < 1000 && v.view.Text() != "first"; ++i) platform::Sleep(10);
  EXPECT_EQ(v.view.Text(), "first");
  vlink::SetData(v.ctx, "first and second");
  for (int i = 0; i < 1000 && v.view.Text() != "first and second"; ++i) platform::Sleep(10);
  EXPECT_EQ(v.view.Text(), "first and second");
  EXPECT_EQ(v.view.Caret(), 0u);
  vlink::SetTransferDone(v.ctx, 1);
  EXPECT_TRUE(runs.WaitIdle(10000));
  EXPECT_EQ(v.done, 1);
}

// The flag reads 0 from start-up on, and whatever an earlier run left: neither is this run. Until
// the worker starts the run the view is the user's; a run that ends before it starts (its open
// failed while the user read the message) leaves the view untouched, and a run that starts late
// is still shown.
TEST(DisplayRefreshThread, ShowsNothingBeforeTheWorkerStartsTheRun) {
  for (uint8_t flagBefore : {0, 1}) {
    ViewContext v;
    v.done = flagBefore;
    v.view.Preset("the user's text");
    vlink::SetData(v.ctx, "not yet the run's");
    vlink::TransferRuns runs;
    ASSERT_TRUE(runs.Start([&] {
      platform::Sleep(1500);
      vlink::SetTransferDone(v.ctx, 1);  // the open failed
    }, [&] { vlink::DisplayRefreshThread(v.ctx); }));
    EXPECT_TRUE(runs.WaitIdle(10000));
    EXPECT_EQ(v.view.Text(), "the user's text") << int(flagBefore);
    EXPECT_EQ(v.view.Sets() + v.view.Appends(), 0) << int(flagBefore);
  }
  ViewContext late;
  late.done = 1;  // left by an earlier run
  vlink::TransferRuns runs;
  ASSERT_TRUE(runs.Start([&] {
    platform::Sleep(1500);
    vlink::SetData(late.ctx, "the run's text");
    vlink::SetTransferDone(late.ctx, 0);
    for (int i = 0; i < 300 && late.view.Text() != "the run's text"; ++i) platform::Sleep(10);
    vlink::SetTransferDone(late.ctx, 1);
  }, [&] { vlink::DisplayRefreshThread(late.ctx); }));
  EXPECT_TRUE(runs.WaitIdle(10000));
  EXPECT_EQ(late.view.Text(), "the run's text");
}

// An end waits for a display step under way, and no step follows it: once the worker's end has
// returned, the view is the worker's alone.
TEST(DisplayRefreshThread, NoStepIsUnderWayOrFollowsOnceTheRunHasEnded) {
  ViewContext v;
  test::Event stepStarted, release;
  std::atomic<bool> ended{false};
  std::atomic<int> stepsAfterEnd{0};
  v.view.onChange = [&] {
    stepStarted.Set();
    release.Wait();
    if (ended) ++stepsAfterEnd;  // the step finished after the end had returned
  };
  vlink::SetData(v.ctx, "shown by the display thread");
  vlink::SetTransferDone(v.ctx, 0);
  vlink::TransferRuns runs;
  ASSERT_TRUE(runs.Start([&] {
    ASSERT_TRUE(stepStarted.Wait());  // the display thread is inside its step
    std::thread user([&] { platform::Sleep(300); release.Set(); });
    vlink::SetTransferDone(v.ctx, 1);
    ended = true;
    user.join();
  }, [&] { vlink::DisplayRefreshThread(v.ctx); }));
  EXPECT_TRUE(runs.WaitIdle(10000));
  EXPECT_EQ(stepsAfterEnd, 0);
}

TEST(TransferRuns, RefusesASecondRunWhileOneIsActive) {
  vlink::TransferRuns runs;
  test::Event release;
  std::atomic<int> started{0};
  ASSERT_TRUE(runs.Start([&] { ++started; release.Wait(); }, [&] { ++started; }));
  EXPECT_TRUE(runs.Active());
  EXPECT_FALSE(runs.Start([&] { started += 100; }));
  release.Set();
  ASSERT_TRUE(runs.WaitIdle(10000));
  EXPECT_EQ(started, 2);
  EXPECT_FALSE(runs.Active());
  EXPECT_TRUE(runs.Start([&] { ++started; }));
  ASSERT_TRUE(runs.WaitIdle(10000));
  EXPECT_EQ(started, 3);
}

// The COM parameter dialog confirmed again and again while runs read the settings (a run's serial
// port reads them as it opens, the run itself at each use): built with ThreadSanitizer
// (scripts/tsan.sh), a data race fails this test.
class SettingsDuringRuns : public test::RunFixture {
 protected:
  // What the dialog's OK stores, field by field, with values the runs below work with.
  static void ConfirmComDialog(int round) {
    SetSetting(g_ComSetting.Protol, 0);
    SetSetting(g_ComSetting.COMPort[3], '5');
    SetSetting(g_ComSetting.Baudrate, round % 2 ? 9600 : 19200);
    SetSetting(g_ComSetting.DataBit, 8);
    SetSetting(g_ComSetting.StopBit, 0);
    SetSetting(g_ComSetting.CheckBit, 0);
    SetSetting(g_ComSetting.ReceiveTimeOut, 3000 + round % 2 * 1000);
    SetSetting(g_ComSetting.RowDelay, 1 + round % 5);
  }
};

TEST_F(SettingsDuringRuns, AreReadWithoutARace) {
  std::atomic<bool> stop{false};
  std::thread dialog([&] {
    for (int round = 0; !stop; ++round) {
      ConfirmComDialog(round);
      platform::Sleep(1);
    }
  });
  auto Context = [this] {
    auto ctx = RunFixture::Context();
    ctx->comSettings = [] { return vlink::ComSettingsNow(); };  // as the application reads them
    return ctx;
  };

  sim.Play([&](sim::SimInstrument& s) {
    ASSERT_TRUE(port.purged.Wait());
    s.Send("08KI,1\r\n02TP,2\r\n\x03");
  });
  EXPECT_EQ(Run(vlink::ComDownloadVxr200Thread, false, Context()), 1);

  const std::string lines = "L1\r\nL2\r\nL3\r\nL4\r\n";
  view.Preset(lines);
  sim.Play([](sim::SimInstrument& s) { s.ReceiveUntil("\x04\r\n", 10000); });
  EXPECT_EQ(Run(vlink::ComUploadAlignThread, true, Context()), 2);
  EXPECT_EQ(sim.Received(), lines + "\x04\r\n");

  view.Preset("1,TREE\r\n2,WALL\r\n");
  sim.Play([](sim::SimInstrument& s) { s.ReceiveUntil("\x02\x04\x03\r\n", 10000); });
  EXPECT_EQ(Run(vlink::ComUploadPcodeThread, true, Context()), 2);

  stop = true;
  dialog.join();
  EXPECT_EQ(prompter.Messages().back(), vlink::kMsgDone);
}

}  // namespace

