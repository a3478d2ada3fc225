#pragma once
// The main window: menu, toolbar with the instrument-series box, status bar, and the text view
// as its client. Every command that reaches it first refreshes the working text from the view.
#include <wx/frame.h>
#include <wx/timer.h>

#include <memory>

class CVistrelView;
class CVistrelDoc;
class wxChoice;
class wxToolBar;
class wxStatusBar;
class wxMenu;

class CMainFrame : public wxFrame {
 public:
  CMainFrame();
  ~CMainFrame() override;

  // Builds the window and its parts, shows the splash and pauses; false when a part could not
  // be made (the start-up then ends).
  bool OnCreate();

  CVistrelView* GetActiveView() { return m_pView; }
  CVistrelDoc* GetActiveDocument() { return m_pDoc.get(); }

  // Opens path as the document (open, recent file, command line). The document's own path
  // loads nothing. False when the file could not be opened or the user cancelled.
  bool OpenDocumentFile(const wxString& path);
  void AddToRecentFileList(const wxString& path);
  void OnUpdateFrameTitle();  // "<document title> - Vistrel"
  void RefreshRecentFileMenu();

  // The command hook: copies the view's whole text into the working text.
  void CopyViewToData();

  wxChoice* GetModelCombo() { return m_wndModelCombo; }

 protected:
  bool TryBefore(wxEvent& event) override;

 private:
  wxMenuBar* CreateMainMenu();
  bool CreateToolBarItems();
  bool CreateModelCombo(int id);
  void SetUpAccelerators();

  void OnSelChangeModel(wxCommandEvent& event);
  void PostCommand(int id);
  void OnBtnOpen(wxCommandEvent&);
  void OnBtnSave(wxCommandEvent&);
  void OnBtnExit(wxCommandEvent&);
  void OnBtnComPara(wxCommandEvent&);
  void OnBtnDownload(wxCommandEvent&);
  void OnBtnUpload(wxCommandEvent&);
  void OnBtnEditCoord(wxCommandEvent&);
  void OnBtnEditPcode(wxCommandEvent&);

  // Commands of the document, the view and the frame itself.
  void OnFileSave(wxCommandEvent&);
  void OnFileSaveAs(wxCommandEvent&);
  void OnFilePrint(wxCommandEvent&);
  void OnFilePrintPreview(wxCommandEvent&);
  void OnAppExit(wxCommandEvent&);
  void OnRecentFile(wxCommandEvent& event);
  void OnEditCommand(wxCommandEvent& event);
  void OnViewBar(wxCommandEvent& event);
  void OnUpdateCommand(wxUpdateUIEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnKeyIndicatorTimer(wxTimerEvent&);
  void UpdateKeyIndicators();

  CVistrelView* m_pView = nullptr;
  std::unique_ptr<CVistrelDoc> m_pDoc;
  wxToolBar* m_wndToolBar = nullptr;
  wxStatusBar* m_wndStatusBar = nullptr;
  wxChoice* m_wndModelCombo = nullptr;
  wxMenu* m_pFileMenu = nullptr;
  wxTimer m_keyTimer;
  bool m_keyState[3] = {false, false, false};
  bool m_bOpenFailed = false;  // the last OpenDocumentFile failed to load (not cancelled)

  wxDECLARE_EVENT_TABLE();
};
