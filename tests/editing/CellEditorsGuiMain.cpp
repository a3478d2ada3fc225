// A bare application for the cell-editor tests: one frame, and the GoogleTest cases run from a
// timer inside the event loop, so that windows behave as they do in a running program.
#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/wx.h>

#include <chrono>

#include "tests/editing/CellEditorsGui.h"

namespace {

wxFrame* g_pFrame = nullptr;
int g_nResult = 1;

// A failed wx assertion fails the running case instead of opening a dialog nobody answers.
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
  ADD_FAILURE_AT(file.utf8_str(), line)
      << "wx assertion " << cond.utf8_str() << " in " << func.utf8_str() << ": "
      << msg.utf8_str();
}

class CellEditorsTestApp : public wxApp {
 public:
  bool OnInit() override {
    wxSetAssertHandler(FailOnAssert);
    g_pFrame = new wxFrame(nullptr, wxID_ANY, "cell editors", wxPoint(0, 0), wxSize(640, 480));
    g_pFrame->Show();
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { RunTests(); });
    m_timer.StartOnce(200);
    return true;
  }

 private:
  void RunTests() {
    celltest::Pump(200);  // let the frame map and lay out
    g_nResult = RUN_ALL_TESTS();
    g_pFrame->Destroy();
    g_pFrame = nullptr;
    ExitMainLoop();
  }

  wxTimer m_timer;
};

}  // namespace

namespace celltest {

wxFrame* Frame() { return g_pFrame; }

void Pump(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    if (wxEventLoopBase* pLoop = wxEventLoopBase::GetActive()) pLoop->YieldFor(wxEVT_CATEGORY_ALL);
    wxTheApp->ProcessPendingEvents();
    // Idle events do not come by themselves to a handler that pumps from inside the loop.
    wxTheApp->ProcessIdle();
    wxMilliSleep(5);
  } while (std::chrono::steady_clock::now() < end);
}

void Flush() { wxTheApp->ProcessPendingEvents(); }

}  // namespace celltest

wxIMPLEMENT_APP_NO_MAIN(CellEditorsTestApp);

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  int rc = wxEntry(argc, argv);
  return rc != 0 ? rc : g_nResult;
}
