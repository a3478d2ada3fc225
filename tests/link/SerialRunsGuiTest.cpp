// A serial download through the real application: the menu command, the message boxes, the view.
#include <unistd.h>

#include <wx/filename.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "app/MainFrm.h"
#include "app/VistrelApp.h"
#include "app/VistrelDoc.h"
#include "app/VistrelView.h"
#include "ids/Resource.h"
#include "link/ComDownload.h"
#include "link/ComUpload.h"
#include "link/LinkSettings.h"
#include "link/TransferRuns.h"
#include "tests/app/GuiTest.h"
#include "tests/sim/ComPortSettings.h"
#include "tests/sim/SimInstrument.h"

namespace {

void NamePortCom5(const std::string& device) { ASSERT_TRUE(sim::UseSimulatedComPort(device)); }

// A new, unmodified document: what an earlier case downloaded is dropped, so a download asks
// nothing.
void NewDocument() {
  gui::Frame()->GetActiveDocument()->SetModifiedFlag(false);
  gui::PostCommand(ID_FILE_NEW);
  gui::Pump(50);
}

// Text typed into the view: the download asks to save it first, and No goes on. While the run
// is active, another run is refused, and a download is refused before it asks anything.
TEST(SerialRunsGui, Vxr200DownloadFillsTheViewAndAnotherRunMeanwhileIsRefusedUnasked) {
  sim::SimInstrument instrument;
  NamePortCom5(instrument.PortPath());
  NewDocument();
  CVistrelDoc* doc = gui::Frame()->GetActiveDocument();
  gui::View()->AddText("text before the download");
  ASSERT_TRUE(gui::PumpUntil([&] { return doc->IsModified(); }, 5000));

  std::atomic<bool> enqSeen{false};
  std::atomic<bool> send{false};
  const std::string received = "08KI,1,2,3\r\n02TP,4,5\r\n\x03";
  instrument.Play([&](sim::SimInstrument& s) {
    if (s.Receive(1, 20000) != "\x05") return;
    enqSeen = true;
    for (int i = 0; i < 2000 && !send; ++i) ::usleep(10000);
    s.Send(received);
  });

  wxTEST_DIALOG(
      {
        gui::PostCommand(ID_COM_DOWNLOAD_VXR200);
        ASSERT_TRUE(gui::PumpUntil([&] { return enqSeen.load(); }, 20000));
        EXPECT_FALSE(gui::View()->IsEnabled());
        // One run at a time: these commands start nothing.
        ASSERT_TRUE(doc->IsModified());
        for (int id : {ID_COM_UPLOAD_ALIGN, ID_COM_DOWNLOAD_VXR100, ID_USB_DOWNLOAD_VXR200}) {
          gui::PostCommand(id);
          gui::Pump(50);
        }
        send = true;
        ASSERT_TRUE(gui::PumpUntil([] { return !vlink::TheTransferRuns().Active(); }, 20000));
      },
      gui::ExpectMsgBox("将改动保存到 无标题？", wxID_NO), gui::ExpectMsgBox(vlink::kPromptPcFirst),
      gui::ExpectMsgBox(vlink::kMsgBusy), gui::ExpectMsgBox(vlink::kMsgBusy), gui::ExpectMsgBox(vlink::kMsgBusy),
      gui::ExpectMsgBox(vlink::kMsgReceived));
  instrument.Join();

  EXPECT_EQ(instrument.Received(), "\x05");
  EXPECT_EQ(gui::View()->GetText(), received);
  EXPECT_EQ(gui::Data(), received);
  EXPECT_TRUE(gui::View()->IsEnabled());
  EXPECT_EQ(theApp.m_bTransferDone.load(), 1);
}

// While a download writes into the view, no file may become the document: new, open (also from
// the frame's forwarder) and a recent file each say so, show no file dialog and change nothing.
// Otherwise the run would go on writing into the other file's text, and the save prompt would
// write the download into that file.
TEST(SerialRunsGui, NewOpenAndRecentFilesWaitForTheDownloadToEnd) {
  sim::SimInstrument instrument;
  NamePortCom5(instrument.PortPath());
  const std::string recent = wxFileName::GetCwd().utf8_string() + "/recent.txt";
  gui::WriteFile(recent, "a file of the user\r\n");
  theApp.AddToRecentFileList(wxString::FromUTF8(recent));
  gui::Frame()->RefreshRecentFileMenu();
  NewDocument();
  CVistrelDoc* doc = gui::Frame()->GetActiveDocument();
  const wxString title = doc->GetTitle();

  std::atomic<bool> firstPartShown{false};
  std::atomic<bool> sendRest{false};
  instrument.Play([&](sim::SimInstrument& s) {
    if (s.Receive(1, 20000) != "\x05") return;
    s.Send("08KI,1,2,3\r\n");
    for (int i = 0; i < 2000 && !sendRest; ++i) ::usleep(10000);
    s.Send("02TP,4,5\r\n\x03");
  });
  wxTEST_DIALOG(
      {
        gui::PostCommand(ID_COM_DOWNLOAD_VXR200);
        ASSERT_TRUE(gui::PumpUntil([] { return gui::Data() == "08KI,1,2,3\r\n"; }, 20000));  // received
        for (int id : {ID_FILE_NEW, ID_FILE_OPEN, IDC_BTN_OPEN, ID_FILE_MRU_FILE1}) {
          gui::PostCommand(id);
          gui::Pump(50);
        }
        EXPECT_EQ(doc->GetTitle(), title);
        EXPECT_TRUE(doc->GetPathName().empty());
        sendRest = true;
        ASSERT_TRUE(gui::PumpUntil([] { return !vlink::TheTransferRuns().Active(); }, 20000));
      },
      gui::ExpectMsgBox(vlink::kPromptPcFirst), gui::ExpectMsgBox(vlink::kMsgBusy),
      gui::ExpectMsgBox(vlink::kMsgBusy), gui::ExpectMsgBox(vlink::kMsgBusy), gui::ExpectMsgBox(vlink::kMsgBusy),
      gui::ExpectMsgBox(vlink::kMsgReceived));
  instrument.Join();
  EXPECT_EQ(gui::View()->GetText(), "08KI,1,2,3\r\n02TP,4,5\r\n\x03");
  EXPECT_EQ(doc->GetTitle(), title);
  EXPECT_TRUE(doc->GetPathName().empty());
  EXPECT_EQ(gui::ReadFile(recent), "a file of the user\r\n");
  ASSERT_FALSE(theApp.m_recentFiles.empty());
  EXPECT_EQ(theApp.m_recentFiles.front().utf8_string(), recent);
}

TEST(SerialRunsGui, EveryByteValueOfADownloadReachesTheViewAndTheWorkingText) {
  sim::SimInstrument instrument;
  NamePortCom5(instrument.PortPath());
  NewDocument();
  gui::View()->SetText("text before the download");
  std::string received;
  for (int b = 0; b < 256; ++b)
    if (b != 0x04) received += char(b);
  received += "\r\n\x04";  // EOT ends the VXR100 download
  instrument.Play([&](sim::SimInstrument& s) {
    if (s.Receive(1, 20000) != "\x05") return;
    s.Send(received);
    s.ReceiveUntilQuiet(500, 5000);  // the ACK for the ETX in the stream
  });
  wxTEST_DIALOG(
      {
        gui::PostCommand(ID_COM_DOWNLOAD_VXR100);
        gui::Pump(50);
        ASSERT_TRUE(gui::PumpUntil([] { return !vlink::TheTransferRuns().Active(); }, 20000));
      },
      gui::ExpectMsgBox(vlink::kPromptInstrumentFirst), gui::ExpectMsgBox(vlink::kMsgReceived));
  instrument.Join();

  EXPECT_EQ(instrument.Received(), "\x05\x06");
  EXPECT_EQ(gui::Data(), received);
  // The view holds them too, so the copy into the working text before the next command keeps them.
  EXPECT_EQ(gui::View()->GetText(), received);
}

// Expects a message box and notes what the view shows while it is open.
class ExpectMsgBoxOverView : public gui::ExpectMsgBox {
 public:
  ExpectMsgBoxOverView(std::string utf8Text, std::string* viewText)
      : gui::ExpectMsgBox(std::move(utf8Text)), m_viewText(viewText) {}

 protected:
  int OnInvoked(wxMessageDialog* dlg) const override {
    *m_viewText = gui::View()->GetText();
    return gui::ExpectMsgBox::OnInvoked(dlg);
  }

 private:
  std::string* m_viewText;
};

// A refused frame: the list goes back into the view before the message, so that the main frame's
// copy of the view into the working text before the next command keeps it, and sending again works.
TEST(SerialRunsGui, AFrameRefusedLeavesTheListInTheViewAndSendingAgainWorks) {
  sim::SimInstrument instrument;
  NamePortCom5(instrument.PortPath());
  g_ComSetting.RowDelay = 5;
  const std::string list = "P1,TREE,100.000,200.000,10.000\r\nP2,WALL,1,2,3\r\n";
  gui::View()->SetText(list);

  // The two header frames are answered, the first coordinate frame refused.
  instrument.Play([](sim::SimInstrument& s) {
    for (int frame = 0; frame < 3; ++frame) {
      if (s.ReceiveUntil("\x03\r\n", 20000).empty()) return;
      s.Send(frame < 2 ? "\x06\r\n" : "\x15\r\n");
    }
  });
  std::string viewAtMessage;
  wxTEST_DIALOG(
      {
        gui::PostCommand(ID_COM_UPLOAD_VXR100);
        gui::Pump(50);
        ASSERT_TRUE(gui::PumpUntil([] { return !vlink::TheTransferRuns().Active(); }, 20000));
      },
      gui::ExpectMsgBox(vlink::kPromptUpload), ExpectMsgBoxOverView(vlink::kMsgReplyError, &viewAtMessage));
  instrument.Join();
  EXPECT_EQ(viewAtMessage, list);
  EXPECT_EQ(gui::View()->GetText(), list);
  EXPECT_EQ(gui::Data(), list);

  // Sent again, every frame answered.
  instrument.Play([](sim::SimInstrument& s) {
    for (;;) {
      const std::string frame = s.ReceiveUntil("\x03\r\n", 20000);
      if (frame.empty() || frame == "\x02\x04\x03\r\n") return;
      s.Send("\x06\r\n");
    }
  });
  wxTEST_DIALOG(
      {
        gui::PostCommand(ID_COM_UPLOAD_VXR100);
        gui::Pump(50);
        ASSERT_TRUE(gui::PumpUntil([] { return !vlink::TheTransferRuns().Active(); }, 20000));
      },
      gui::ExpectMsgBox(vlink::kPromptUpload), gui::ExpectMsgBox(vlink::kMsgDone));
  instrument.Join();
  EXPECT_TRUE(gui::View()->IsEnabled());
}

}  // namespace
