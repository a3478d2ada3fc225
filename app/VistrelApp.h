#pragma once
// The application: owner of the state all subsystems share, the start-up, and the command table.
// Its members are defined in several files, each named for what it holds; each group below
// names its file.
#include <wx/app.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "formats/ConversionResult.h"
#include "formats/Records.h"

class CCommandLineInfo;
class CMainFrame;
class CVistrelView;

class CVistrelApp : public wxApp {
 public:
  CVistrelApp();
  ~CVistrelApp() override;

  // --- state shared by the subsystems ---
  std::string m_strData;  // the working text (GBK); guarded by m_dataMutex
  uint64_t m_nDataWrites = 0;  // how often m_strData was written; guarded by m_dataMutex
  std::mutex m_dataMutex;
  std::unique_ptr<COORD_RECORD[]> m_pCoordTable;
  std::unique_ptr<PCODE_RECORD[]> m_pCodeTable;
  int m_nCoordCount = 0;
  int m_nCodeCount = 0;
  int m_nListCount = 0;
  int m_nSelItem = 0;
  std::atomic<uint8_t> m_bTransferDone{0};
  uint8_t m_bNoUpdatePrompt = 0;
  uint8_t m_nCoordFormat = 0;

  // --- framework: start-up and end (VistrelApp.cpp) ---
  bool Initialize(int& argc, wxChar** argv) override;  // the toolkit's start
  bool OnInit() override;  // the start-up
  int OnExit() override;
  int FilterEvent(wxEvent& event) override;  // the splash window's first look at every event
  bool InitInstance();
  void ParseCommandLine(CCommandLineInfo& info) const;  // fills info from the command line

  // Runs the whole program: start-up, event loop, end. inLoop, when given, runs once the loop
  // has started (the GUI tests) and its result becomes the exit code. From here on a write past
  // a file-size limit fails instead of ending the process.
  static int Main(int argc, char** argv, std::function<int()> inLoop = {});

  CMainFrame* GetMainFrame() { return m_pMainFrame; }
  // The main frame is being destroyed: from now on a worker's call to the view does nothing.
  void MainFrameDestroyed() { m_pMainFrame = nullptr; }

  // --- the work area (WorkText.cpp) ---
  CVistrelView* GetView();
  // Its whole text as GBK bytes (UI thread).
  bool GetViewText(std::string& text);
  bool SetViewText(std::string text);
  // The working text alone (under its lock), and the working text and the view together: how a
  // command's result reaches the user.
  void SetData(std::string text);
  // Text the program put into the view as a result (download, conversion, list write-back)
  // counts as a change of the document.
  void MarkDocumentModified();
  void PutWorkText(std::string text);
  void ApplyConversion(const formats::ConversionResult& result);

  // Lists and block frames; the text work is in formats/. The counters and the frame builders
  // touch no shared state: upload workers call them on their own copies of the text.
  int CountCoordLines(const char* text);
  int CountCodeLines(const char* text);
  int CountRawCodeItems(const char* text);
  bool ParseCoordList(const char* text, COORD_RECORD* table);  // m_nCoordCount records (UI thread)
  int CopyUntil(std::string& destination, const char* source, char delimiter);
  bool BuildPcodeFrames(const char* list, std::string& out);
  bool BuildCoordFrames(const char* list, std::string& out);
  bool ParseRawCodes(std::string& text, PCODE_RECORD* table);  // m_nCodeCount records (UI thread)

  // --- the per-user profile (AppProfile.cpp) ---
  // Recent files (at most 4, newest first).
  std::vector<wxString> m_recentFiles;
  void AddToRecentFileList(const wxString& path);
  void RemoveFromRecentFileList(const wxString& path);
  // Pages the print preview shows side by side (1 or 2; 0 until the user first chooses).
  int m_nPreviewPages = 0;

  // --- the command table (VistrelApp.cpp) ---
  struct CommandEntry {
    int id;
    void (CVistrelApp::*handler)();
  };
  static const CommandEntry s_commandTable[];
  bool HasCommand(int id) const;

  // The shell's own commands (VistrelApp.cpp).
  void OnAppAbout();
  void OnHelpDoc();
  void OnFileNew();
  void OnFileOpen();
  void OnFilePrintSetup();

  // Converters of the work area, on the UI thread (ConvertCommands.cpp).
  void OnConvertVxr100Coord();
  void OnConvertPcode();
  void OnConvertToVxr100();
  void OnConvertVxr200Coord();
  void OnConvertVxr200Angle();
  void OnConvertDxf();
  void OnConvertMeasure();
  void OnCoordCorrect();

  // The list editors (ListEditCommands.cpp).
  void OnEditCoord();
  void OnEditPcode();

  // Transfer runs over the serial port and over USB (TransferCommands.cpp): each starts its
  // worker (an upload also the display thread) and returns at once; while a run is active it
  // starts nothing and says so. A download replaces the document's text: with the document
  // modified, it first asks to save it, as new does. The parameter dialogs of both links are
  // there too.
  void OnComPara();
  void OnUsbPara();
  // While a run is active, no other file may become the document (new, open, a recent file): the
  // run would go on writing into the view, and the save prompt would then write its text into
  // that file. True, after saying so, when a run is active.
  bool RefuseWhileTransferring();
  void OnComDownloadVxr100();
  void OnComDownloadVxr200();
  void OnComUploadVxr100();
  void OnComUploadVxr200();
  void OnComUploadPcode();
  void OnComUploadVxr200Code();
  void OnComUploadAlign();
  void OnUsbDownload();
  void OnUsbUploadCoord();
  void OnUsbUploadCode();
  void OnUsbUploadAlign();

 private:
  void OnCommand(wxCommandEvent& event);
  void LoadStdProfileSettings(size_t maxRecent);  // AppProfile.cpp
  void SaveStdProfileSettings();

  CMainFrame* m_pMainFrame = nullptr;
  std::vector<std::string> m_args;  // command line, without the program name
};

extern CVistrelApp theApp;

// Assertions: the program's command ids trip one harmless wx check (see VistrelApp.cpp).
// InstallAssertHandler passes every other assertion on to next.
bool IsHarmlessIdAssert(const wxString& msg);
void InstallAssertHandler(wxAssertHandler_t next);
