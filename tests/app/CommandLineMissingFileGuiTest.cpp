// The real application started with an absolute path that does not exist: the open failure is
// shown, the main window never appears and the program ends with a failure status.
#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include <string>
#include <vector>

#include "app/MainFrm.h"
#include "app/VistrelApp.h"

namespace {

// Answers the one message box of the start-up and notes what it said and whether the main window
// was on screen meanwhile.
class ExpectOpenFailure : public wxExpectModal<wxMessageDialog> {
 public:
  ExpectOpenFailure(std::string& text, bool& frameShown)
      : wxExpectModal<wxMessageDialog>(wxID_OK), m_text(text), m_frameShown(frameShown) {}

 protected:
  int OnInvoked(wxMessageDialog* dlg) const override {
    m_text = dlg->GetMessage().utf8_string();
    m_frameShown = theApp.GetMainFrame() && theApp.GetMainFrame()->IsShown();
    return wxExpectModal<wxMessageDialog>::OnInvoked(dlg);
  }

 private:
  std::string& m_text;
  bool& m_frameShown;
};

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
  ADD_FAILURE_AT(file.utf8_string().c_str(), line)
      << "wx assertion in " << func.utf8_string() << ": " << cond.utf8_string() << " " << msg.utf8_string();
}

TEST(CommandLineMissingFile, AbsolutePathThatDoesNotExistShowsTheOpenFailureAndEnds) {
  wxSetAssertHandler(FailOnAssert);
  std::string program = "vistrel";
  std::string missing = "/nonexistent-folder-of-vistrel/survey.txt";
  std::vector<char*> argv = {program.data(), missing.data(), nullptr};
  std::string shown;
  bool frameShown = true;
  int rc = 0;
  // The event loop must never start; if it does, end it at once.
  auto loopStarted = [] {
    ADD_FAILURE() << "the program started although its file could not be opened";
    return 2;
  };
  wxTEST_DIALOG(rc = CVistrelApp::Main(2, argv.data(), loopStarted), ExpectOpenFailure(shown, frameShown));
  EXPECT_EQ(shown, "打开文档失败。");
  EXPECT_FALSE(frameShown) << "the main window is shown only after the file has opened";
  EXPECT_EQ(rc, 1);
}

}  // namespace
