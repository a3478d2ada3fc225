#include "app/VistrelApp.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mimetype.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>
#include <wx/uilocale.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>

#include "app/AboutDlg.h"
#include "app/CommandLineInfo.h"
#include "app/CoordCorrectDlg.h"
#include "app/EditPrintout.h"
#include "app/MainFrm.h"
#include "app/Splash.h"
#include "app/VistrelDoc.h"
#include "app/VistrelView.h"
#include "editing/dialogs/EditCommands.h"
#include "formats/DxfWriter.h"
#include "formats/Lists.h"
#include "formats/MeasureData.h"
#include "formats/Vxr100.h"
#include "formats/Vxr100Convert.h"
#include "formats/Vxr200Records.h"
#include "ids/Resource.h"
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
#include "link/usb/UsbUpload.h"
#include "platform/AppQuit.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/UiThread.h"

// The program's static objects, built in this order before the event loop and destroyed in the
// reverse order at the end. They live in one translation unit so that the order holds.
CVistrelApp theApp;
CSerial g_Serial;
CUsbBulk g_UsbBulk;

namespace {

const char* const kProfileKey = "Local AppWizard-Generated Applications";

wxString ProfilePath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  wxString base = xdg && *xdg ? wxString::FromUTF8(xdg) : wxGetHomeDir() + "/.config";
  return base + "/vistrel/profile.ini";
}

wxString ProfileGroup(const char* section) {
  return "/" + wxString::FromUTF8(kProfileKey) + "/" + wxString::FromUTF8(kAppName) + "/" +
         wxString::FromUTF8(section);
}

// The program keeps the numeric command ids of its resource script. They lie above the 0x7FFF
// that wx asks of menu item ids for the sake of 16-bit platforms; on this one they work, so that
// one assertion is passed over and every other reaches the previous handler.
wxAssertHandler_t g_previousAssertHandler = nullptr;

void AssertHandler(const wxString& file, int line, const wxString& func, const wxString& cond,
                   const wxString& msg) {
  if (IsHarmlessIdAssert(msg)) return;
  if (g_previousAssertHandler) g_previousAssertHandler(file, line, func, cond, msg);
}

}  // namespace

bool IsHarmlessIdAssert(const wxString& msg) { return msg == "invalid itemid value"; }

void InstallAssertHandler(wxAssertHandler_t next) {
  g_previousAssertHandler = next;
  wxSetAssertHandler(AssertHandler);
}

// The command table: each command id and its handler.
const CVistrelApp::CommandEntry CVistrelApp::s_commandTable[] = {
    {ID_APP_ABOUT, &CVistrelApp::OnAppAbout},
    {ID_HELP_DOC, &CVistrelApp::OnHelpDoc},
    {ID_COM_PARA, &CVistrelApp::OnComPara},
    {ID_USB_PARA, &CVistrelApp::OnUsbPara},
    {ID_COM_DOWNLOAD_VXR100, &CVistrelApp::OnComDownloadVxr100},
    {ID_COM_DOWNLOAD_VXR200, &CVistrelApp::OnComDownloadVxr200},
    {ID_COM_DOWNLOAD_VXR200_2, &CVistrelApp::OnComDownloadVxr200},
    {ID_COM_UPLOAD_VXR100, &CVistrelApp::OnComUploadVxr100},
    {ID_COM_UPLOAD_VXR200, &CVistrelApp::OnComUploadVxr200},
    {ID_COM_UPLOAD_PCODE, &CVistrelApp::OnComUploadPcode},
    {ID_COM_UPLOAD_VXR200_CODE, &CVistrelApp::OnComUploadVxr200Code},
    {ID_COM_UPLOAD_ALIGN, &CVistrelApp::OnComUploadAlign},
    {ID_COM_UPLOAD_ALIGN2, &CVistrelApp::OnComUploadAlign},
    {ID_USB_DOWNLOAD_VXR100, &CVistrelApp::OnUsbDownload},
    {ID_USB_DOWNLOAD_VXR200, &CVistrelApp::OnUsbDownload},
    {ID_USB_DOWNLOAD_VXR200_2, &CVistrelApp::OnUsbDownload},
    {ID_USB_UPLOAD_COORD, &CVistrelApp::OnUsbUploadCoord},
    {ID_USB_UPLOAD_VXR200_CODE, &CVistrelApp::OnUsbUploadCode},
    {ID_USB_UPLOAD_ALIGN, &CVistrelApp::OnUsbUploadAlign},
    {ID_USB_UPLOAD_ALIGN2, &CVistrelApp::OnUsbUploadAlign},
    {ID_USB_UPLOAD_ALIGN3, &CVistrelApp::OnUsbUploadAlign},
    {ID_CONVERT_VXR100_COORD, &CVistrelApp::OnConvertVxr100Coord},
    {ID_CONVERT_VXR200_COORD, &CVistrelApp::OnConvertVxr200Coord},
    {ID_CONVERT_VXR200_ANGLE, &CVistrelApp::OnConvertVxr200Angle},
    {ID_CONVERT_PCODE, &CVistrelApp::OnConvertPcode},
    {ID_CONVERT_TO_VXR100, &CVistrelApp::OnConvertToVxr100},
    {ID_CONVERT_DXF, &CVistrelApp::OnConvertDxf},
    {ID_CONVERT_MEASURE, &CVistrelApp::OnConvertMeasure},
    {ID_COORD_CORRECT, &CVistrelApp::OnCoordCorrect},
    {ID_EDIT_COORD, &CVistrelApp::OnEditCoord},
    {ID_EDIT_PCODE, &CVistrelApp::OnEditPcode},
    {ID_FILE_NEW, &CVistrelApp::OnFileNew},
    {ID_FILE_OPEN, &CVistrelApp::OnFileOpen},
    {ID_FILE_PRINT_SETUP, &CVistrelApp::OnFilePrintSetup},
    {0, nullptr},
};

CVistrelApp::CVistrelApp() {
  m_strData.reserve(0x400000);
  // The link settings, before any window exists: each record from the file or its defaults.
  LoadLinkSettings();
}

CVistrelApp::~CVistrelApp() = default;

bool CVistrelApp::HasCommand(int id) const {
  for (const CommandEntry* e = s_commandTable; e->handler; ++e)
    if (e->id == id) return true;
  return false;
}

void CVistrelApp::OnCommand(wxCommandEvent& event) {
  for (const CommandEntry* e = s_commandTable; e->handler; ++e) {
    if (e->id == event.GetId()) {
      (this->*(e->handler))();
      return;
    }
  }
  event.Skip();
}

int CVistrelApp::FilterEvent(wxEvent& event) {
  if (CSplashWnd::PreTranslateAppMessage(event)) return Event_Processed;
  return Event_Skip;
}

bool CVistrelApp::OnInit() { return InitInstance(); }

bool CVistrelApp::Initialize(int& argc, wxChar** argv) {
  if (wxApp::Initialize(argc, argv)) return true;
  // The toolkit cannot start, most often for want of a display, and has said why on stderr.
  // The library would now delete the application object, but theApp is static: end here.
  std::exit(1);
}

void CVistrelApp::ParseCommandLine(CCommandLineInfo& info) const {
  for (const std::string& arg : m_args) info.ParseParam(arg);
}

bool CVistrelApp::InitInstance() {
  // The program's names (the Chinese one is every message box's caption), then the command
  // table: each of its ids reaches its handler here.
  SetAppName("Vistrel");
  SetAppDisplayName(wxString::FromUTF8(kAppName));
  for (const CommandEntry* e = s_commandTable; e->handler; ++e) Bind(wxEVT_MENU, &CVistrelApp::OnCommand, this, e->id);

  // The user's locale, so that the toolkit's own texts (dialog buttons, the file chooser, the
  // print preview bar) speak the user's language. The numbers the program reads and writes do
  // not follow it: formats/ writes and reads them itself, always with a decimal point.
  wxUILocale::UseDefault();
  wxTranslations::Set(new wxTranslations);
  wxTranslations::Get()->AddStdCatalog();

  // The command line: "Embedding" or "Automation" turn the splash off.
  {
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    CSplashWnd::EnableSplashScreen(cmdInfo.m_bShowSplash);
  }

  // The per-user profile: at most 4 recent files, and the preview page count.
  LoadStdProfileSettings(4);

  // The main frame with its view and document, still hidden (its creation shows the splash and
  // pauses), then the first document: the file named on the command line, else a new one. When
  // that file cannot be opened, the open has said so and the program ends.
  m_pMainFrame = new CMainFrame;
  if (!m_pMainFrame->OnCreate()) {
    platform::MsgBox("建立空文档失败。");
    m_pMainFrame->Destroy();
    m_pMainFrame = nullptr;
    return false;
  }
  SetTopWindow(m_pMainFrame);
  m_pMainFrame->RefreshRecentFileMenu();
  CCommandLineInfo cmdInfo;
  ParseCommandLine(cmdInfo);
  bool ok = cmdInfo.m_strFileName.empty()
                ? m_pMainFrame->GetActiveDocument()->OnNewDocument()
                : m_pMainFrame->OpenDocumentFile(wxString::FromUTF8(cmdInfo.m_strFileName));
  if (!ok) {
    m_pMainFrame->Destroy();
    m_pMainFrame = nullptr;
    return false;
  }

  // The first showing: maximised, titled with the program's name and one blank, drawn at once.
  m_pMainFrame->Maximize(true);
  m_pMainFrame->Show(true);
  m_pMainFrame->SetTitle(wxString::FromUTF8(kAppName) + " ");
  m_pMainFrame->Update();
  m_pMainFrame->GetActiveView()->SetFocus();

  // A second instance ends as soon as its event loop starts.
  if (platform::QuitRequestedAtLoopStart()) CallAfter([this] { ExitMainLoop(); });
  return true;
}

int CVistrelApp::OnExit() {
  SaveStdProfileSettings();
  return wxApp::OnExit();
}

CVistrelView* CVistrelApp::GetView() { return m_pMainFrame ? m_pMainFrame->GetActiveView() : nullptr; }

bool CVistrelApp::GetViewText(std::string& text) {
  CVistrelView* view = GetView();
  text = view ? view->GetText() : std::string();
  return true;
}

void CVistrelApp::SetData(std::string text) {
  std::lock_guard<std::mutex> lock(m_dataMutex);
  m_strData = std::move(text);
}

void CVistrelApp::ApplyConversion(const formats::ConversionResult& result) {
  // The working text, the view (once, at the end), then the message.
  if (result.data) SetData(*result.data);
  if (result.view) SetViewText(*result.view);
  if (!result.message.empty()) platform::MsgBox(result.message);
}

void CVistrelApp::PutWorkText(std::string text) {
  SetData(text);
  SetViewText(std::move(text));
}

bool CVistrelApp::SetViewText(std::string text) {
  // A command's result (a conversion, a list written back) replaces the user's text: the
  // document counts as changed, so that new, open and exit ask before it is lost.
  if (CVistrelView* view = GetView()) view->SetText(text);
  MarkDocumentModified();
  return true;
}

void CVistrelApp::MarkDocumentModified() {
  if (CVistrelDoc* doc = m_pMainFrame ? m_pMainFrame->GetActiveDocument() : nullptr) doc->SetModifiedFlag(true);
}

namespace {

void ShowMessage(const formats::Result& r) {
  if (!r.message.empty()) platform::MsgBox(r.message);
}

}  // namespace

int CVistrelApp::CountCoordLines(const char* text) { return text ? formats::CountCoordLines(text) : 0; }

int CVistrelApp::CountCodeLines(const char* text) { return text ? formats::CountCodeLines(text) : 0; }

int CVistrelApp::CountRawCodeItems(const char* text) { return text ? formats::CountRawCodeItems(text) : 0; }

bool CVistrelApp::ParseCoordList(const char* text, COORD_RECORD* table) {
  if (!text) return false;
  formats::Result r = formats::ParseCoordList(text, table, m_nCoordCount);
  ShowMessage(r);
  return r.ok;
}

int CVistrelApp::CopyUntil(std::string& destination, const char* source, char delimiter) {
  return source ? formats::CopyUntil(destination, source, delimiter) : 0;
}

bool CVistrelApp::BuildPcodeFrames(const char* list, std::string& out) {
  if (!list) return false;
  formats::Result r = formats::BuildPcodeFrames(list, out);
  ShowMessage(r);
  return r.ok;
}

bool CVistrelApp::BuildCoordFrames(const char* list, std::string& out) {
  if (!list) return false;
  formats::Result r = formats::BuildCoordFrames(list, out);
  ShowMessage(r);
  return r.ok;
}

bool CVistrelApp::ParseRawCodes(std::string& text, PCODE_RECORD* table) {
  SetData(std::string());
  GetViewText(text);
  formats::Result r = formats::ParseRawCodes(text, table, m_nCodeCount);
  ShowMessage(r);
  return r.ok;
}

// The converters build their whole result first and put it into the view once: the UI thread
// shows nothing in between anyway, and one replacement keeps a large conversion linear.

void CVistrelApp::OnConvertVxr100Coord() {
  std::string text;
  GetViewText(text);
  ApplyConversion(formats::ConvertVxr100Coords(text));
}

void CVistrelApp::OnConvertPcode() {
  std::string text;
  GetViewText(text);
  ApplyConversion(formats::ConvertRawCodes(text, m_pCodeTable, m_nCodeCount));
}

void CVistrelApp::OnConvertToVxr100() {
  std::string text;
  GetViewText(text);
  const formats::ConversionResult result = formats::ConvertToVxr100(text);
  ApplyConversion(result);
  // The frames are drawn at once, not at the next idle time.
  CVistrelView* view = GetView();
  if (view && result.view) view->Update();
}

void CVistrelApp::LoadStdProfileSettings(size_t maxRecent) {
  wxFileConfig config(wxEmptyString, wxEmptyString, ProfilePath(), wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
  m_recentFiles.clear();
  config.SetPath(ProfileGroup("Recent File List"));
  for (size_t i = 1; i <= maxRecent; ++i) {
    wxString path;
    if (config.Read(wxString::Format("File%zu", i), &path) && !path.empty()) m_recentFiles.push_back(path);
  }
  config.SetPath(ProfileGroup("Settings"));
  m_nPreviewPages = static_cast<int>(config.ReadLong("PreviewPages", 0));
}

void CVistrelApp::SaveStdProfileSettings() {
  wxString path = ProfilePath();
  wxFileName::Mkdir(wxFileName(path).GetPath(), 0700, wxPATH_MKDIR_FULL);
  wxFileConfig config(wxEmptyString, wxEmptyString, path, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
  config.DeleteGroup(ProfileGroup("Recent File List"));
  config.SetPath(ProfileGroup("Recent File List"));
  for (size_t i = 0; i < m_recentFiles.size(); ++i) config.Write(wxString::Format("File%zu", i + 1), m_recentFiles[i]);
  if (m_nPreviewPages != 0) {
    config.SetPath(ProfileGroup("Settings"));
    config.Write("PreviewPages", static_cast<long>(m_nPreviewPages));
  }
  config.Flush();
}

void CVistrelApp::AddToRecentFileList(const wxString& path) {
  RemoveFromRecentFileList(path);
  m_recentFiles.insert(m_recentFiles.begin(), path);
  if (m_recentFiles.size() > 4) m_recentFiles.resize(4);
}

void CVistrelApp::RemoveFromRecentFileList(const wxString& path) {
  std::erase(m_recentFiles, path);
}

void CVistrelApp::OnAppAbout() {
  CAboutDlg dlg(m_pMainFrame);
  dlg.ShowModal();
}

void CVistrelApp::OnHelpDoc() {
  // The help file next to the data, opened with the desktop's viewer; a missing file or viewer
  // shows nothing of ours.
  wxString help = wxFileName::GetCwd() + "/QRVHelp.chm";
  if (!wxFileName::FileExists(help)) return;
  wxLogNull quiet;
  wxLaunchDefaultApplication(help);
}

void CVistrelApp::OnFileNew() {
  CVistrelDoc* doc = m_pMainFrame->GetActiveDocument();
  if (!doc->SaveModified()) return;
  doc->OnNewDocument();
}

void CVistrelApp::OnFileOpen() {
  wxString path = CVistrelDoc::s_promptFileName(false, wxString());
  if (path.empty()) return;
  m_pMainFrame->OpenDocumentFile(path);
}

void CVistrelApp::OnFilePrintSetup() { CEditPrintout::PageSetup(m_pMainFrame); }

void CVistrelApp::OnComPara() {
  CComParaDlg dlg;
  dlg.ShowModal();
}

void CVistrelApp::OnUsbPara() {
  CUSBParaDlg dlg;
  dlg.ShowModal();
}

int CVistrelApp::Main(int argc, char** argv, std::function<int()> inLoop) {
  for (int i = 1; i < argc; ++i) theApp.m_args.emplace_back(argv[i]);
  wxApp::SetInstance(&theApp);
  if (wxTheAssertHandler != AssertHandler) InstallAssertHandler(wxTheAssertHandler);
  // Until the toolkit has started, the library's messages go to stderr: with theApp already in
  // place it would otherwise choose its GUI log, which cannot show anything yet. A successful
  // start deletes this log, and the GUI log takes over.
  wxLog::SetActiveTarget(new wxLogStderr);
  int one = 1;
  char* name[] = {argv[0], nullptr};
  if (!wxEntryStart(one, name)) return 1;
  int rc = 0;
  if (theApp.CallOnInit()) {
    if (inLoop) {
      // Start from a timer once the loop runs: code that pumps events inside it then also
      // gets its idle processing.
      auto* timer = new wxTimer;
      timer->Bind(wxEVT_TIMER, [&rc, &inLoop, timer](wxTimerEvent&) {
        rc = inLoop();
        theApp.ExitMainLoop();
        timer->Stop();
      });
      timer->StartOnce(50);
      theApp.OnRun();
      delete timer;
    } else {
      rc = theApp.OnRun();
    }
    theApp.OnExit();
  } else {
    rc = 1;
  }
  // theApp is a static object: the library must not delete it.
  theApp.CleanUp();
  wxApp::SetInstance(nullptr);
  wxEntryCleanup();
  return rc;
}

// --- Transfer runs: the real view, the message box and the serial port behind the runs' seams ---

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
  void SetText(const std::string& gbk) override {
    OnView([&](CVistrelView& v) {
      v.SetText(gbk);
      if (!gbk.empty()) theApp.MarkDocumentModified();
    });
  }
  void AppendText(const std::string& gbk) override {
    OnView([&](CVistrelView& v) {
      v.AppendText(gbk);
      if (!gbk.empty()) theApp.MarkDocumentModified();
    });
  }
};

class BoxPrompter : public vlink::IPrompter {
 public:
  void Message(const std::string& utf8) override { platform::MsgBox(utf8); }
};

void StartComRun(int (*worker)(vlink::RunContext&), bool upload) {
  static ViewWorkArea uploadView;
  static DownloadWorkArea downloadView;
  static BoxPrompter prompter;
  static vlink::SerialLink port(g_Serial);

  auto ctx = std::make_shared<vlink::RunContext>();
  ctx->view = upload ? &uploadView : static_cast<vlink::IWorkArea*>(&downloadView);
  ctx->prompter = &prompter;
  ctx->port = &port;
  ctx->data = &theApp.m_strData;
  ctx->dataMutex = &theApp.m_dataMutex;
  ctx->transferDone = &theApp.m_bTransferDone;
  // Read afresh at each use: a change in the parameter dialog applies from then on.
  ctx->comSettings = [] {
    return vlink::ComSettingsNow();
  };
  std::function<void()> display;
  if (upload) display = [ctx] { vlink::DisplayRefreshThread(*ctx); };
  if (!vlink::TheTransferRuns().Start([ctx, worker] { worker(*ctx); }, display))
    platform::MsgBox(vlink::kMsgBusy);
}

}  // namespace

void CVistrelApp::OnConvertVxr200Coord() {
  std::string text;
  GetViewText(text);
  ApplyConversion(formats::ConvertVxr200Coord(text));
}

void CVistrelApp::OnConvertVxr200Angle() {
  std::string text;
  GetViewText(text);
  ApplyConversion(formats::ConvertVxr200Angle(text));
}

void CVistrelApp::OnConvertDxf() {
  std::string text;
  GetViewText(text);
  SetData(text);
  ApplyConversion(formats::ConvertListToDxf(text, m_pCoordTable, m_nCoordCount));
}

void CVistrelApp::OnConvertMeasure() {
  std::string text;
  GetViewText(text);
  ApplyConversion(formats::ConvertMeasureData(text));
}

void CVistrelApp::OnCoordCorrect() {
  CCoordCorrectDlg dlg(nullptr);
  dlg.ShowModal();
}

void CVistrelApp::OnComDownloadVxr100() { StartComRun(vlink::ComDownloadVxr100Thread, false); }
void CVistrelApp::OnComDownloadVxr200() { StartComRun(vlink::ComDownloadVxr200Thread, false); }
void CVistrelApp::OnComUploadVxr100() { StartComRun(vlink::ComUploadVxr100CoordThread, true); }
void CVistrelApp::OnComUploadVxr200() { StartComRun(vlink::ComUploadVxr200CoordThread, true); }
void CVistrelApp::OnComUploadPcode() { StartComRun(vlink::ComUploadPcodeThread, true); }
void CVistrelApp::OnComUploadVxr200Code() { StartComRun(vlink::ComUploadVxr200CodeThread, true); }
void CVistrelApp::OnComUploadAlign() { StartComRun(vlink::ComUploadAlignThread, true); }

// --- USB runs: the same view and message box, and g_UsbBulk ---

namespace {

void StartUsbRun(int (*worker)(vlink::RunContext&, vlink::UsbRunLink&), bool upload) {
  static ViewWorkArea uploadView;
  static DownloadWorkArea downloadView;
  static BoxPrompter prompter;

  auto ctx = std::make_shared<vlink::RunContext>();
  ctx->view = upload ? &uploadView : static_cast<vlink::IWorkArea*>(&downloadView);
  ctx->prompter = &prompter;
  ctx->data = &theApp.m_strData;
  ctx->dataMutex = &theApp.m_dataMutex;
  ctx->transferDone = &theApp.m_bTransferDone;
  auto link = std::make_shared<vlink::UsbRunLink>();
  link->usb = &g_UsbBulk;
  // Read afresh at each use: a change in the parameter dialog applies from then on.
  link->settings = [] {
    return vlink::UsbSettingsNow();
  };
  std::function<void()> display;
  if (upload) display = [ctx] { vlink::DisplayRefreshThread(*ctx); };
  if (!vlink::TheTransferRuns().Start([ctx, link, worker] { worker(*ctx, *link); }, display))
    platform::MsgBox(vlink::kMsgBusy);
}

}  // namespace

void CVistrelApp::OnUsbDownload() { StartUsbRun(vlink::UsbDownloadThread, false); }
void CVistrelApp::OnUsbUploadCoord() { StartUsbRun(vlink::UsbUploadCoordThread, true); }
void CVistrelApp::OnUsbUploadCode() { StartUsbRun(vlink::UsbUploadCodeThread, true); }
void CVistrelApp::OnUsbUploadAlign() { StartUsbRun(vlink::UsbUploadAlignThread, true); }

// The list-edit commands: the dialogs work on the application's row state and write the rows
// back into the working text and the view.
namespace {
editing::ListEditContext ListEditContextOf(CVistrelApp& app) {
  return {{app.m_nListCount, app.m_nSelItem}, app.m_bNoUpdatePrompt, app.m_nCoordFormat,
          [&app](const std::string& text) { app.PutWorkText(text); }};
}
}  // namespace

void CVistrelApp::OnEditCoord() {
  std::string text;
  GetViewText(text);
  editing::ListEditContext context = ListEditContextOf(*this);
  editing::RunEditCoord(context, text, m_pCoordTable, m_nCoordCount);
}

void CVistrelApp::OnEditPcode() {
  std::string text;
  GetViewText(text);
  editing::ListEditContext context = ListEditContextOf(*this);
  editing::RunEditPcode(context, text, m_pCodeTable, m_nCodeCount);
}
