#include "app/MainFrm.h"

#include <wx/artprov.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "app/EditPrintout.h"
#include "app/Splash.h"
#include "app/VistrelApp.h"
#include "app/VistrelDoc.h"
#include "app/VistrelView.h"
#include "ids/Resource.h"
#include "link/UsbIdentity.h"
#include "link/ui/ComParaDlg.h"
#include "platform/Tick.h"
#include "platform/ui/MsgBox.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// The status-bar prompts (before "\n") and tooltips (after) of the framework's own commands.
struct Prompt { int id; const char* text; };
const Prompt kPrompts[] = {
    {ID_FILE_NEW, "建立新文档\n新建"},
    {ID_FILE_OPEN, "打开一个现有文档\n打开"},
    {ID_FILE_SAVE, "保存活动文档\n保存"},
    {ID_EDIT_CUT, "剪切被选对象并将其置于剪贴板上\n剪切"},
    {ID_EDIT_COPY, "复制被选对象并将其置于剪贴板上\n复制"},
    {ID_EDIT_PASTE, "插入剪贴板内容\n粘贴"},
    {ID_FILE_PRINT, "打印活动文档\n打印"},
    {ID_APP_ABOUT, "显示程序信息，版本号和版权\n关于"},
};

wxString PromptOf(int id, bool tooltip) {
  for (const Prompt& p : kPrompts) {
    if (p.id != id) continue;
    wxString all = U(p.text);
    return tooltip ? all.AfterFirst('\n') : all.BeforeFirst('\n');
  }
  return wxString();
}

// The labels of the COM and USB items name keys that are bound to nothing: they are shown as
// text only, so that GTK does not turn them into accelerators.
wxString TextOnlyLabel(const char* caption, const char* keys) {
  return U(caption) + wxString(wchar_t(0x3000)) + U(keys);
}

}  // namespace

wxBEGIN_EVENT_TABLE(CMainFrame, wxFrame)
  EVT_MENU(IDC_BTN_OPEN, CMainFrame::OnBtnOpen)
  EVT_MENU(IDC_BTN_SAVE, CMainFrame::OnBtnSave)
  EVT_MENU(IDC_BTN_EXIT, CMainFrame::OnBtnExit)
  EVT_MENU(IDC_BTN_COMPARA, CMainFrame::OnBtnComPara)
  EVT_MENU(IDC_BTN_DOWNLOAD, CMainFrame::OnBtnDownload)
  EVT_MENU(IDC_BTN_UPLOAD, CMainFrame::OnBtnUpload)
  EVT_MENU(IDC_BTN_EDITCOORD, CMainFrame::OnBtnEditCoord)
  EVT_MENU(IDC_BTN_EDITPCODE, CMainFrame::OnBtnEditPcode)
  EVT_CHOICE(ID_MODEL_COMBO, CMainFrame::OnSelChangeModel)
  EVT_MENU(ID_FILE_SAVE, CMainFrame::OnFileSave)
  EVT_MENU(ID_FILE_SAVE_AS, CMainFrame::OnFileSaveAs)
  EVT_MENU(ID_FILE_PRINT, CMainFrame::OnFilePrint)
  EVT_MENU(ID_FILE_PRINT_DIRECT, CMainFrame::OnFilePrint)
  EVT_MENU(ID_FILE_PRINT_PREVIEW, CMainFrame::OnFilePrintPreview)
  EVT_MENU(ID_APP_EXIT, CMainFrame::OnAppExit)
  EVT_MENU_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4, CMainFrame::OnRecentFile)
  EVT_MENU(ID_EDIT_UNDO, CMainFrame::OnEditCommand)
  EVT_MENU(ID_EDIT_CUT, CMainFrame::OnEditCommand)
  EVT_MENU(ID_EDIT_COPY, CMainFrame::OnEditCommand)
  EVT_MENU(ID_EDIT_PASTE, CMainFrame::OnEditCommand)
  EVT_MENU(ID_VIEW_TOOLBAR, CMainFrame::OnViewBar)
  EVT_MENU(ID_VIEW_STATUS_BAR, CMainFrame::OnViewBar)
  EVT_UPDATE_UI_RANGE(ID_FILE_NEW, ID_VIEW_STATUS_BAR, CMainFrame::OnUpdateCommand)
  EVT_UPDATE_UI_RANGE(ID_COM_PARA, ID_BUTTON32810, CMainFrame::OnUpdateCommand)
  EVT_CLOSE(CMainFrame::OnClose)
wxEND_EVENT_TABLE()

CMainFrame::CMainFrame() : m_keyTimer(this) {}

CMainFrame::~CMainFrame() {
  m_keyTimer.Stop();
  // A worker's call may still arrive before the event loop ends: it must find no frame.
  if (theApp.GetMainFrame() == this) theApp.MainFrameDestroyed();
}

bool CMainFrame::OnCreate() {
  // The frame and its client, the text view.
  if (!wxFrame::Create(nullptr, wxID_ANY, wxString())) return false;
  SetMenuBar(CreateMainMenu());
  SetUpAccelerators();
  m_pView = new CVistrelView(this);
  m_pDoc = std::make_unique<CVistrelDoc>(this, m_pView);
  m_pView->SetUserChangeHandler([this] {
    m_pDoc->SetModifiedFlag(true);
    CopyViewToData();
  });

  // Toolbar.
  m_wndToolBar = CreateToolBar(wxTB_FLAT | wxTB_HORIZONTAL | wxTB_DOCKABLE);
  if (!m_wndToolBar || !CreateToolBarItems()) {
    wxLogDebug("Failed to create toolbar\n");
    return false;
  }
  if (!CreateModelCombo(ID_MODEL_COMBO)) {
    wxLogDebug("Failed to create combo box\n");
    return false;
  }
  m_wndToolBar->Realize();

  // Status bar: the message pane, then Caps Lock, Num Lock and Scroll Lock.
  m_wndStatusBar = CreateStatusBar(4, wxSTB_DEFAULT_STYLE);
  if (!m_wndStatusBar) {
    wxLogDebug("Failed to create status bar\n");
    return false;
  }
  const int widths[4] = {-1, 48, 48, 48};
  m_wndStatusBar->SetStatusWidths(4, widths);
  SetStatusBarPane(0);
  SetStatusText(U("就绪"), 0);
  Bind(wxEVT_TIMER, &CMainFrame::OnKeyIndicatorTimer, this, m_keyTimer.GetId());
  m_keyTimer.Start(250);
  UpdateKeyIndicators();

  // The size (kept for when the window is restored) is that of the client area. Given as the
  // outer size instead, wx would first learn the decorations' size from the window manager and
  // meanwhile lay the frame out at a placeholder of 2 by 1 pixels, too small for the menu bar
  // and the toolbar, which GTK reports on stderr at every start.
  SetClientSize(900, 600);

  // The splash window, then a pause while it is on screen.
  CSplashWnd::ShowSplashScreen(this);
  platform::Sleep(2000);
  return true;
}

wxMenuBar* CMainFrame::CreateMainMenu() {
  auto* bar = new wxMenuBar;

  m_pFileMenu = new wxMenu;
  m_pFileMenu->Append(ID_FILE_NEW, U("新建(&N)\tCtrl+N"), PromptOf(ID_FILE_NEW, false));
  m_pFileMenu->Append(ID_FILE_OPEN, U("打开(&O)...\tCtrl+O"), PromptOf(ID_FILE_OPEN, false));
  m_pFileMenu->Append(ID_FILE_SAVE, U("保存(&S)\tCtrl+S"), PromptOf(ID_FILE_SAVE, false));
  m_pFileMenu->Append(ID_FILE_SAVE_AS, U("另存为(&A)..."));
  m_pFileMenu->AppendSeparator();
  m_pFileMenu->Append(ID_FILE_PRINT, U("打印(&P)...\tCtrl+P"), PromptOf(ID_FILE_PRINT, false));
  m_pFileMenu->Append(ID_FILE_PRINT_PREVIEW, U("打印预览(&V)"));
  m_pFileMenu->Append(ID_FILE_PRINT_SETUP, U("打印设置(&R)..."));
  m_pFileMenu->AppendSeparator();
  m_pFileMenu->Append(ID_FILE_MRU_FILE1, U("最近文件"));
  m_pFileMenu->AppendSeparator();
  m_pFileMenu->Append(ID_APP_EXIT, U("退出(&X)"));
  bar->Append(m_pFileMenu, U("文件(&F)"));

  auto* edit = new wxMenu;
  edit->Append(ID_EDIT_UNDO, U("撤消(&U)\tCtrl+Z"));
  edit->AppendSeparator();
  edit->Append(ID_EDIT_CUT, U("剪切(&T)\tCtrl+X"), PromptOf(ID_EDIT_CUT, false));
  edit->Append(ID_EDIT_COPY, U("复制(&C)\tCtrl+C"), PromptOf(ID_EDIT_COPY, false));
  edit->Append(ID_EDIT_PASTE, U("粘贴(&P)\tCtrl+V"), PromptOf(ID_EDIT_PASTE, false));
  bar->Append(edit, U("编辑(&E)"));

  auto* view = new wxMenu;
  view->AppendCheckItem(ID_VIEW_TOOLBAR, U("工具栏(&T)"));
  view->AppendCheckItem(ID_VIEW_STATUS_BAR, U("状态栏(&S)"));
  bar->Append(view, U("查看(&V)"));

  auto* com = new wxMenu;
  com->Append(ID_COM_PARA, TextOnlyLabel("COM通讯参数(&T)", "Ctrl+T"));
  com->AppendSeparator();
  com->Append(ID_COM_DOWNLOAD_VXR100, TextOnlyLabel("下传VXR100数据(&M)", "Ctrl+M"));
  com->Append(ID_COM_DOWNLOAD_VXR200, TextOnlyLabel("下传VXR200/250数据(&N)", "Ctrl+N"));
  com->AppendSeparator();
  com->Append(ID_COM_UPLOAD_VXR100, TextOnlyLabel("上传VXR100数据(&Z)", "Ctrl+Z"));
  com->Append(ID_COM_UPLOAD_VXR200, TextOnlyLabel("上传VXR200/250数据(&Y)", "Ctrl+Y"));
  com->AppendSeparator();
  com->Append(ID_COM_UPLOAD_PCODE, TextOnlyLabel("上传VXR100 PCODE(&O)", "Ctrl+O"));
  com->Append(ID_COM_UPLOAD_VXR200_CODE, TextOnlyLabel("上传VXR200/250特征码(&P)", "Ctrl+P"));
  com->Append(ID_COM_UPLOAD_ALIGN, TextOnlyLabel("上传定线数据(&Q)", "Ctrl+Q"));
  bar->Append(com, U("COM通讯(&C)"));

  auto* usb = new wxMenu;
  usb->Append(ID_USB_PARA, TextOnlyLabel("USB通讯参数(&T)", "Ctrl+T"));
  usb->AppendSeparator();
  usb->Append(ID_USB_DOWNLOAD_VXR100, TextOnlyLabel("下传VXR100数据(&M)", "Ctrl+M"));
  usb->Append(ID_USB_DOWNLOAD_VXR200, TextOnlyLabel("下传VXR200/250数据(&N)", "Ctrl+N"));
  usb->AppendSeparator();
  usb->Append(ID_USB_UPLOAD_COORD, TextOnlyLabel("上传VXR100数据(&Z)", "Ctrl+Z"));
  // Both upload items carry the same id and start the same run.
  usb->Append(ID_USB_UPLOAD_COORD, TextOnlyLabel("上传VXR200/250数据(&Y)", "Ctrl+Y"));
  usb->AppendSeparator();
  usb->Append(ID_USB_UPLOAD_VXR200_CODE, TextOnlyLabel("上传VXR200/250特征码(&P)", "Ctrl+P"));
  usb->Append(ID_USB_UPLOAD_ALIGN, TextOnlyLabel("定线数据上传(&Q)", "Ctrl+Q"));
  bar->Append(usb, U("USB通讯(&U)"));

  auto* convert = new wxMenu;
  convert->Append(ID_CONVERT_VXR100_COORD, U("ZEPH坐标(VXR100)(&T)"));
  convert->Append(ID_CONVERT_VXR200_COORD, U("ZEPH坐标(VXR200/250)(&M)"));
  convert->Append(ID_CONVERT_VXR200_ANGLE, U("ZEPH坐标(VXR200/250边角数据)(&N)"));
  convert->AppendSeparator();
  convert->Append(ID_CONVERT_PCODE, U("PCODE编码(&Y)"));
  bar->Append(convert, U("转换(&T)"));

  auto* help = new wxMenu;
  help->Append(ID_APP_ABOUT, U("关于...(&A)"), PromptOf(ID_APP_ABOUT, false));
  help->Append(ID_HELP_DOC, U("帮助文档...(&E)"));
  bar->Append(help, U("帮助(&H)"));
  return bar;
}

void CMainFrame::SetUpAccelerators() {
  wxAcceleratorEntry entries[] = {
      {wxACCEL_CTRL, 'N', ID_FILE_NEW},       {wxACCEL_CTRL, 'O', ID_FILE_OPEN},
      {wxACCEL_CTRL, 'S', ID_FILE_SAVE},      {wxACCEL_CTRL, 'P', ID_FILE_PRINT},
      {wxACCEL_CTRL, 'Z', ID_EDIT_UNDO},      {wxACCEL_ALT, WXK_BACK, ID_EDIT_UNDO},
      {wxACCEL_CTRL, 'X', ID_EDIT_CUT},       {wxACCEL_SHIFT, WXK_DELETE, ID_EDIT_CUT},
      {wxACCEL_CTRL, 'C', ID_EDIT_COPY},      {wxACCEL_CTRL, WXK_INSERT, ID_EDIT_COPY},
      {wxACCEL_CTRL, 'V', ID_EDIT_PASTE},     {wxACCEL_SHIFT, WXK_INSERT, ID_EDIT_PASTE},
      // The keypad's Insert and Delete (NumLock off) are the same keys.
      {wxACCEL_SHIFT, WXK_NUMPAD_DELETE, ID_EDIT_CUT},
      {wxACCEL_CTRL, WXK_NUMPAD_INSERT, ID_EDIT_COPY},
      {wxACCEL_SHIFT, WXK_NUMPAD_INSERT, ID_EDIT_PASTE},
      {wxACCEL_NORMAL, WXK_F6, ID_NEXT_PANE}, {wxACCEL_SHIFT, WXK_F6, ID_PREV_PANE},
  };
  SetAcceleratorTable(wxAcceleratorTable(WXSIZEOF(entries), entries));
}

bool CMainFrame::CreateToolBarItems() {
  struct Tool { int id; wxArtID art; };
  const Tool tools[] = {
      {ID_FILE_NEW, wxART_NEW}, {ID_FILE_OPEN, wxART_FILE_OPEN}, {ID_FILE_SAVE, wxART_FILE_SAVE},
      {0, {}},
      {ID_EDIT_CUT, wxART_CUT}, {ID_EDIT_COPY, wxART_COPY}, {ID_EDIT_PASTE, wxART_PASTE},
      {0, {}},
      {ID_FILE_PRINT, wxART_PRINT},
      {0, {}},
      {ID_APP_ABOUT, wxART_HELP},
      {ID_MODEL_COMBO, {}},  // becomes the series box
      {ID_BUTTON32809, wxART_GO_BACK}, {ID_BUTTON32810, wxART_GO_FORWARD},
  };
  m_wndToolBar->SetToolBitmapSize(wxSize(16, 16));
  for (const Tool& t : tools) {
    if (t.id == 0) {
      m_wndToolBar->AddSeparator();
    } else if (t.id == ID_MODEL_COMBO) {
      m_wndToolBar->AddTool(t.id, wxString(), wxArtProvider::GetBitmap(wxART_MISSING_IMAGE, wxART_TOOLBAR, wxSize(16, 16)));
    } else {
      wxBitmap bmp = wxArtProvider::GetBitmap(t.art, wxART_TOOLBAR, wxSize(16, 16));
      if (!bmp.IsOk()) bmp = wxArtProvider::GetBitmap(wxART_MISSING_IMAGE, wxART_TOOLBAR, wxSize(16, 16));
      m_wndToolBar->AddTool(t.id, wxString(), bmp, PromptOf(t.id, true), wxITEM_NORMAL)
          ->SetLongHelp(PromptOf(t.id, false));
    }
  }
  return true;
}

bool CMainFrame::CreateModelCombo(int id) {
  // The item that carries the id makes way for a 120-pixel drop-down list in its place.
  int index = m_wndToolBar->GetToolPos(id);
  if (index == wxNOT_FOUND) return false;
  m_wndToolBar->DeleteTool(id);
  // Window ids stay below 0x7FFF on this toolkit: the box is a window of its own id and its
  // change arrives as the command of the series box's id.
  m_wndModelCombo = new wxChoice(m_wndToolBar, wxID_ANY, wxDefaultPosition, wxSize(120, -1));
  if (!m_wndModelCombo) {
    wxLogDebug("Failed to create combo-box\n");
    return false;
  }
  m_wndModelCombo->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
    e.SetId(ID_MODEL_COMBO);
    e.Skip();
  });
  m_wndToolBar->InsertControl(static_cast<size_t>(index), m_wndModelCombo);
  m_wndModelCombo->Append(U("VXR240系列"));
  m_wndModelCombo->Append(U("VXR260系列"));
  m_wndModelCombo->SetSelection(1);  // sends no change event: no message at start-up
  return true;
}

bool CMainFrame::TryBefore(wxEvent& event) {
  // Every command and every notification of a child control refreshes the working text first.
  wxEventType type = event.GetEventType();
  if (type == wxEVT_MENU || type == wxEVT_CHOICE) CopyViewToData();
  return wxFrame::TryBefore(event);
}

void CMainFrame::CopyViewToData() {
  if (!m_pView) return;
  theApp.SetData(m_pView->GetText());
}

void CMainFrame::OnSelChangeModel(wxCommandEvent&) {
  wxString text = m_wndModelCombo->GetStringSelection();
  if (text == U("VXR240系列")) {
    platform::MsgBox("您选择的是VXR240系列仪器！");
    SetUsbIdentityVxr240();
  } else if (text == U("VXR260系列")) {
    platform::MsgBox("您选择的是VXR260系列仪器！");
    SetUsbIdentityVxr260();
  }
}

// The forwarders put the command into the frame's own queue, so it comes back through the
// command hook like a menu command.
void CMainFrame::PostCommand(int id) { wxQueueEvent(this, new wxCommandEvent(wxEVT_MENU, id)); }
void CMainFrame::OnBtnOpen(wxCommandEvent&) { PostCommand(ID_FILE_OPEN); }
void CMainFrame::OnBtnSave(wxCommandEvent&) { PostCommand(ID_FILE_SAVE); }
void CMainFrame::OnBtnExit(wxCommandEvent&) { PostCommand(ID_APP_EXIT); }
void CMainFrame::OnBtnComPara(wxCommandEvent&) {
  CComParaDlg dlg;
  dlg.ShowModal();
}
void CMainFrame::OnBtnDownload(wxCommandEvent&) { PostCommand(ID_COM_DOWNLOAD_VXR100); }
void CMainFrame::OnBtnUpload(wxCommandEvent&) { PostCommand(ID_COM_UPLOAD_VXR100); }
void CMainFrame::OnBtnEditCoord(wxCommandEvent&) { PostCommand(ID_EDIT_COORD); }
void CMainFrame::OnBtnEditPcode(wxCommandEvent&) { PostCommand(ID_EDIT_PCODE); }

bool CMainFrame::OpenDocumentFile(const wxString& path) {
  wxFileName wanted(path);
  wanted.MakeAbsolute();
  if (!m_pDoc->GetPathName().empty()) {
    wxFileName current(m_pDoc->GetPathName());
    current.MakeAbsolute();
    if (current.SameAs(wanted)) {  // already the document: nothing is read
      Raise();
      return true;
    }
  }
  m_bOpenFailed = false;
  if (!m_pDoc->SaveModified()) return false;
  if (!m_pDoc->OnOpenDocument(wanted.GetFullPath())) {
    m_bOpenFailed = true;
    return false;
  }
  m_pDoc->SetPathName(wanted.GetFullPath());
  AddToRecentFileList(wanted.GetFullPath());
  return true;
}

void CMainFrame::AddToRecentFileList(const wxString& path) {
  theApp.AddToRecentFileList(path);
  RefreshRecentFileMenu();
}

void CMainFrame::RefreshRecentFileMenu() {
  if (!m_pFileMenu) return;
  // The recent files stand where the placeholder "最近文件" stands.
  size_t pos = 0;
  bool found = false;
  for (size_t i = 0; i < m_pFileMenu->GetMenuItemCount(); ++i) {
    int id = m_pFileMenu->FindItemByPosition(i)->GetId();
    if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE4) {
      if (!found) pos = i;
      found = true;
    }
  }
  if (!found) return;
  for (int id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE4; ++id)
    if (m_pFileMenu->FindItem(id)) m_pFileMenu->Destroy(id);
  const std::vector<wxString>& files = theApp.m_recentFiles;
  if (files.empty()) {
    m_pFileMenu->Insert(pos, ID_FILE_MRU_FILE1, U("最近文件"));
    return;
  }
  for (size_t i = 0; i < files.size(); ++i) {
    // "1 /path" with the number as the mnemonic; an "&" in the path is shown as it is.
    wxString path = files[i];
    path.Replace("&", "&&", true);
    wxString label = wxString::Format("&%zu ", i + 1) + path;
    m_pFileMenu->Insert(pos + i, ID_FILE_MRU_FILE1 + static_cast<int>(i), label);
  }
}

void CMainFrame::OnUpdateFrameTitle() {
  if (m_pDoc) SetTitle(m_pDoc->GetTitle() + " - Vistrel");
}

void CMainFrame::OnFileSave(wxCommandEvent&) { m_pDoc->DoFileSave(); }

void CMainFrame::OnFileSaveAs(wxCommandEvent&) { m_pDoc->DoSave(wxString()); }

void CMainFrame::OnFilePrint(wxCommandEvent&) { CEditPrintout::Print(this, m_pView); }

void CMainFrame::OnFilePrintPreview(wxCommandEvent&) { CEditPrintout::Preview(this, m_pView); }

void CMainFrame::OnAppExit(wxCommandEvent&) { Close(); }

void CMainFrame::OnRecentFile(wxCommandEvent& event) {
  if (theApp.RefuseWhileTransferring()) return;
  size_t index = static_cast<size_t>(event.GetId() - ID_FILE_MRU_FILE1);
  if (index >= theApp.m_recentFiles.size()) return;
  wxString path = theApp.m_recentFiles[index];
  // Only a file that failed to open leaves the list; a cancelled save prompt keeps it.
  if (!OpenDocumentFile(path) && m_bOpenFailed) {
    theApp.RemoveFromRecentFileList(path);
    RefreshRecentFileMenu();
  }
}

void CMainFrame::OnEditCommand(wxCommandEvent& event) {
  switch (event.GetId()) {
    case ID_EDIT_UNDO: m_pView->DoUndo(); break;
    case ID_EDIT_CUT: m_pView->DoCut(); break;
    case ID_EDIT_COPY: m_pView->DoCopy(); break;
    case ID_EDIT_PASTE: m_pView->DoPaste(); break;
  }
}

void CMainFrame::OnViewBar(wxCommandEvent& event) {
  wxWindow* bar = event.GetId() == ID_VIEW_TOOLBAR ? static_cast<wxWindow*>(m_wndToolBar)
                                                   : static_cast<wxWindow*>(m_wndStatusBar);
  if (!bar) return;
  bar->Show(!bar->IsShown());
  SendSizeEvent();
}

void CMainFrame::OnUpdateCommand(wxUpdateUIEvent& event) {
  int id = event.GetId();
  switch (id) {
    case ID_EDIT_UNDO: event.Enable(m_pView && !m_pView->GetReadOnly() && m_pView->CanDoUndo()); return;
    case ID_EDIT_CUT: event.Enable(m_pView && !m_pView->GetReadOnly() && m_pView->CanCutOrCopy()); return;
    case ID_EDIT_COPY: event.Enable(m_pView && m_pView->CanCutOrCopy()); return;
    case ID_EDIT_PASTE: event.Enable(m_pView && m_pView->CanPasteText()); return;
    case ID_VIEW_TOOLBAR: event.Check(m_wndToolBar && m_wndToolBar->IsShown()); return;
    case ID_VIEW_STATUS_BAR: event.Check(m_wndStatusBar && m_wndStatusBar->IsShown()); return;
    case ID_NEXT_PANE:
    case ID_PREV_PANE: event.Enable(false); return;
    case ID_MODEL_COMBO: return;
    default: break;
  }
  if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST) {
    event.Enable(!theApp.m_recentFiles.empty());
    return;
  }
  // The program's own commands are enabled exactly when the command table has them.
  if (id >= ID_COM_PARA && id <= ID_BUTTON32810) event.Enable(theApp.HasCommand(id));
}

void CMainFrame::OnClose(wxCloseEvent& event) {
  if (event.CanVeto() && m_pDoc && !m_pDoc->SaveModified()) {
    event.Veto();
    return;
  }
  m_keyTimer.Stop();
  Destroy();
}

void CMainFrame::OnKeyIndicatorTimer(wxTimerEvent&) { UpdateKeyIndicators(); }

void CMainFrame::UpdateKeyIndicators() {
  if (!m_wndStatusBar) return;
  const wxKeyCode keys[3] = {WXK_CAPITAL, WXK_NUMLOCK, WXK_SCROLL};
  const char* texts[3] = {"大写", "数字", "滚动"};
  for (int i = 0; i < 3; ++i) {
    bool on = wxGetKeyState(keys[i]);
    if (on == m_keyState[i] && m_wndStatusBar->GetStatusText(i + 1).empty() != on) continue;
    m_keyState[i] = on;
    m_wndStatusBar->SetStatusText(on ? U(texts[i]) : wxString(), i + 1);
  }
}
