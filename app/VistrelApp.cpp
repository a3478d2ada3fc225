// The application object: the program's static objects, the command table, the start-up and the
// end, and the shell's own commands (about, help, new, open, print set-up).
#include "app/VistrelApp.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mimetype.h>
#include <wx/timer.h>
#include <wx/translation.h>
#include <wx/uilocale.h>
#include <wx/utils.h>

#include <csignal>
#include <cstdlib>

#include "app/AboutDlg.h"
#include "app/CommandLineInfo.h"
#include "app/EditPrintout.h"
#include "app/MainFrm.h"
#include "app/Splash.h"
#include "app/VistrelDoc.h"
#include "app/VistrelView.h"
#include "ids/Resource.h"
#include "link/LinkSettings.h"
#include "link/Serial.h"
#include "link/usb/Ostrel_UsbBulk.h"
#include "platform/AppQuit.h"
#include "platform/ui/MsgBox.h"

// The program's static objects, built in this order before the event loop and destroyed in the
// reverse order at the end. They live in one translation unit so that the order holds.
CVistrelApp theApp;
CSerial g_Serial;
CUsbBulk g_UsbBulk;

namespace {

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

int CVistrelApp::Main(int argc, char** argv, std::function<int()> inLoop) {
  // Under a file-size limit (ulimit -f, or one a session or job wrapper sets) a write past it
  // raises SIGXFSZ, whose default action ends the process and loses the unsaved text. Ignored,
  // the write fails with EFBIG like a full disk: the save says so and the document stays.
  std::signal(SIGXFSZ, SIG_IGN);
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

// --- the shell's own commands ---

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
  if (RefuseWhileTransferring()) return;
  CVistrelDoc* doc = m_pMainFrame->GetActiveDocument();
  if (!doc->SaveModified()) return;
  doc->OnNewDocument();
}

void CVistrelApp::OnFileOpen() {
  if (RefuseWhileTransferring()) return;
  wxString path = CVistrelDoc::s_promptFileName(false, wxString());
  if (path.empty()) return;
  m_pMainFrame->OpenDocumentFile(path);
}

void CVistrelApp::OnFilePrintSetup() { CEditPrintout::PageSetup(m_pMainFrame); }
