// The transfer commands: the real view, the message box and the links behind the runs' seams,
// and the one starter every COM and USB command goes through. The runs themselves are in link/.
#include "app/VistrelApp.h"

#include <memory>
#include <variant>

#include "app/MainFrm.h"
#include "app/VistrelDoc.h"
#include "app/VistrelView.h"
#include "link/ComDownload.h"
#include "link/ComUpload.h"
#include "link/LinkSettings.h"
#include "link/Serial.h"
#include "link/SerialLink.h"
#include "link/TransferRuns.h"
#include "link/ui/ComParaDlg.h"
#include "link/ui/USBParaDlg.h"
#include "link/usb/Ostrel_UsbBulk.h"
#include "link/usb/UsbDownload.h"
#include "link/usb/UsbRunLink.h"
#include "link/usb/UsbUpload.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/UiThread.h"

namespace {

// The text view as a worker reaches it: every call runs on the UI thread; a missing view (before
// start-up or after the end) takes nothing and gives an empty text.
class ViewWorkArea : public vlink::IWorkArea {
 public:
  std::string GetText() override {
    return platform::RunOnUiAndWait([] {
      CVistrelView* view = theApp.GetView();
      return view ? view->GetText() : std::string();
    });
  }
  void SetText(const std::string& gbk) override { OnView([&](CVistrelView& v) { v.SetText(gbk); }); }
  void AppendText(const std::string& gbk) override { OnView([&](CVistrelView& v) { v.AppendText(gbk); }); }
  void Enable(bool enable) override { OnView([=](CVistrelView& v) { v.EnableEdit(enable); }); }
  void SetReadOnly(bool readOnly) override { OnView([=](CVistrelView& v) { v.SetReadOnly(readOnly); }); }
  void CaretToEnd() override { OnView([](CVistrelView& v) { v.CaretToEnd(); }); }

 protected:
  template <class F>
  static void OnView(F f) {
    platform::RunOnUiAndWait([&] {
      if (CVistrelView* view = theApp.GetView()) f(*view);
    });
  }
};

// The view as a download reaches it: received text that goes into the view makes the document
// modified, so that new, open and exit ask before the downloaded points are lost.
class DownloadWorkArea : public ViewWorkArea {
 public:
  void SetText(const std::string& gbk) override { PutReceived(gbk, &CVistrelView::SetText); }
  void AppendText(const std::string& gbk) override { PutReceived(gbk, &CVistrelView::AppendText); }

 private:
  static void PutReceived(const std::string& gbk, void (CVistrelView::*put)(const std::string&)) {
    OnView([&](CVistrelView& v) {
      (v.*put)(gbk);
      if (!gbk.empty()) theApp.MarkDocumentModified();
    });
  }
};

// The view as an upload reaches it: all that the run shows there (the pieces sent, in place of
// the list) is one step that the user can undo once the run has ended, to have the list back.
class UploadWorkArea : public ViewWorkArea {
 public:
  void SetText(const std::string& gbk) override {
    OnView([&](CVistrelView& v) {
      BeginStep(v);
      v.SetText(gbk);
    });
  }
  void AppendText(const std::string& gbk) override {
    OnView([&](CVistrelView& v) {
      BeginStep(v);
      v.AppendText(gbk);
    });
  }
  // The run gives the view back to the user last of all: the step is whole by then.
  void Enable(bool enable) override {
    OnView([=, this](CVistrelView& v) {
      if (enable) EndStep(v);
      v.EnableEdit(enable);
    });
  }
  // Once the worker has returned (also where it never gave the view back).
  void EndOfRun() {
    OnView([this](CVistrelView& v) { EndStep(v); });
  }

 private:
  void BeginStep(CVistrelView& v) {
    if (m_bStepBegun) return;
    m_bStepBegun = true;
    v.BeginUndoableChange();
  }
  void EndStep(CVistrelView& v) {
    if (!m_bStepBegun) return;
    m_bStepBegun = false;
    v.EndUndoableChange();
  }
  bool m_bStepBegun = false;  // UI thread only
};

class BoxPrompter : public vlink::IPrompter {
 public:
  void Message(const std::string& utf8) override { platform::MsgBox(utf8); }
};

// A serial worker works on its run context alone; a USB worker also on the USB link.
using ComWorker = int (*)(vlink::RunContext&);
using UsbWorker = int (*)(vlink::RunContext&, vlink::UsbRunLink&);

// Starts a transfer run: the run context with the view, the message box, the working text and
// the run flag, then the link the worker speaks over (the serial port or g_UsbBulk), then the
// worker and, for an upload, the display thread. While a run is active it starts nothing and
// says so.
void StartRun(std::variant<ComWorker, UsbWorker> worker, bool upload) {
  // Never destroyed: a run may still be going while the process ends.
  static UploadWorkArea& uploadView = *new UploadWorkArea;
  static DownloadWorkArea& downloadView = *new DownloadWorkArea;
  static BoxPrompter& prompter = *new BoxPrompter;
  static vlink::SerialLink& port = *new vlink::SerialLink(g_Serial);

  auto ctx = std::make_shared<vlink::RunContext>();
  ctx->view = upload ? &uploadView : static_cast<vlink::IWorkArea*>(&downloadView);
  ctx->prompter = &prompter;
  ctx->data = &theApp.m_strData;
  ctx->dataMutex = &theApp.m_dataMutex;
  ctx->dataWrites = &theApp.m_nDataWrites;
  ctx->transferDone = &theApp.m_bTransferDone;

  // The link's settings are read afresh at each use: a change in the parameter dialog applies
  // from then on.
  std::function<void()> run;
  if (const ComWorker* comWorker = std::get_if<ComWorker>(&worker)) {
    ctx->port = &port;
    ctx->comSettings = [] { return vlink::ComSettingsNow(); };
    run = [ctx, worker = *comWorker] { worker(*ctx); };
  } else {
    auto link = std::make_shared<vlink::UsbRunLink>();
    link->usb = &g_UsbBulk;
    link->settings = [] { return vlink::UsbSettingsNow(); };
    run = [ctx, link, worker = std::get<UsbWorker>(worker)] { worker(*ctx, *link); };
  }
  std::function<void()> work = run;
  if (upload) {
    work = [run] {
      run();
      uploadView.EndOfRun();
    };
  }

  std::function<void()> display;
  if (upload) display = [ctx] { vlink::DisplayRefreshThread(*ctx); };
  if (!vlink::TheTransferRuns().Start(work, display)) platform::MsgBox(vlink::kMsgBusy);
}

constexpr bool kDownload = false;
constexpr bool kUpload = true;

// A download replaces the view's text, so, as new does, it first offers to save a modified
// document; Cancel, or a save that fails or is cancelled, starts nothing. While a run is active
// the download is refused before that: nobody is asked to save for a run that cannot start.
void StartDownload(std::variant<ComWorker, UsbWorker> worker) {
  if (theApp.RefuseWhileTransferring()) return;
  if (!theApp.GetMainFrame()->GetActiveDocument()->SaveModified()) return;
  StartRun(worker, kDownload);
}

}  // namespace

void CVistrelApp::OnComDownloadVxr100() { StartDownload(vlink::ComDownloadVxr100Thread); }
void CVistrelApp::OnComDownloadVxr200() { StartDownload(vlink::ComDownloadVxr200Thread); }
void CVistrelApp::OnComUploadVxr100() { StartRun(vlink::ComUploadVxr100CoordThread, kUpload); }
void CVistrelApp::OnComUploadVxr200() { StartRun(vlink::ComUploadVxr200CoordThread, kUpload); }
void CVistrelApp::OnComUploadPcode() { StartRun(vlink::ComUploadPcodeThread, kUpload); }
void CVistrelApp::OnComUploadVxr200Code() { StartRun(vlink::ComUploadVxr200CodeThread, kUpload); }
void CVistrelApp::OnComUploadAlign() { StartRun(vlink::ComUploadAlignThread, kUpload); }

void CVistrelApp::OnUsbDownload() { StartDownload(vlink::UsbDownloadThread); }
void CVistrelApp::OnUsbUploadCoord() { StartRun(vlink::UsbUploadCoordThread, kUpload); }
void CVistrelApp::OnUsbUploadCode() { StartRun(vlink::UsbUploadCodeThread, kUpload); }
void CVistrelApp::OnUsbUploadAlign() { StartRun(vlink::UsbUploadAlignThread, kUpload); }

bool CVistrelApp::RefuseWhileTransferring() {
  if (!vlink::TheTransferRuns().Active()) return false;
  platform::MsgBox(vlink::kMsgBusy);
  return true;
}

void CVistrelApp::OnComPara() {
  CComParaDlg dlg;
  dlg.ShowModal();
}

void CVistrelApp::OnUsbPara() {
  CUSBParaDlg dlg;
  dlg.ShowModal();
}
