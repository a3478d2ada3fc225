#pragma once
// Editing logic shared by the in-place cell editors of a report-view list control. An editor
// window (a one-line edit) is laid over a cell and shows the cell's text selected:
//   Enter or Tab         store the text and go on to the next cell that has an editor
//                        (Shift walks backwards);
//   Ctrl+Enter, Ctrl+Tab store the text and go down one row in the same column;
//   Up, Down             move one row without storing;
//   Esc, focus loss      hide without storing.
// Editors are registered per list and column in the registry (ListCtrlMap.h), so a click on a
// cell or a key in one editor finds the editor of any other column of the same list.

#include <wx/event.h>
#include <wx/gdicmn.h>

#include "editing/cells/ListCtrlMap.h"

class WXDLLIMPEXP_FWD_CORE wxListCtrl;
class WXDLLIMPEXP_FWD_CORE wxWindow;

// "Begin edit" request posted to an editor window: the event's int is the row, its extra long
// the column. The event id carries the request's message number.
constexpr int WM_LISTCTRL_BEGINEDIT = 2026;
wxDECLARE_EVENT(wxEVT_LISTCTRL_BEGINEDIT, wxCommandEvent);

// Queues a begin-edit request for (nRow, nCol) on pEditor.
void PostBeginEdit(wxWindow* pEditor, int nRow, int nCol);

class CListCtrlEditBase {
 public:
  CListCtrlEditBase() = default;
  virtual ~CListCtrlEditBase() = default;
  CListCtrlEditBase(const CListCtrlEditBase&) = delete;
  CListCtrlEditBase& operator=(const CListCtrlEditBase&) = delete;

  virtual void EndEdit();
  virtual void BeginEdit(int row, int column);
  // Takes the editor's begin-edit requests and its key presses (wxEVT_CHAR_HOOK, the first look
  // at a key, before the edit or dialog navigation sees it). True when the event was handled.
  virtual bool HandleMessage(wxEvent& msg);

  void SetListCtrl(wxListCtrl* pList) { m_pList = pList; }
  void SetListAndEditor(wxListCtrl* pList, wxWindow* pEditor);
  void RegisterEditor(int nCol);
  void UnregisterEditor(int nCol);
  void UnregisterAll();

  bool MoveToNextRow(int* pRow, int* pCol);
  bool MoveToNextCell(int* pRow, int* pCol);
  void ClearSelection();
  void OnEditorKillFocus();

  wxListCtrl* GetListCtrl() const { return m_pList; }
  int GetEditRow() const { return m_nRow; }
  int GetEditCol() const { return m_nCol; }

 protected:
  // What every editor window does as it dies: no registration may outlive it.
  void ForgetEditorWindow();

  int m_nRow = -1;
  int m_nCol = -1;
  wxListCtrl* m_pList = nullptr;
  CListCtrlMap m_map;
  wxWindow* m_pEditor = nullptr;

  // Modifier state of the key being handled, taken from its event (the navigation reads them).
  bool m_bShiftDown = false;
  bool m_bCtrlDown = false;

 private:
  wxString GetEditorText() const;
  void SetEditorText(const wxString& text);
};

// The cell under pClick (list client coordinates) as a click notification of the list reports
// it. False when there is no list, no point or no cell there.
bool HitTestCell(wxListCtrl* pList, const wxPoint* pClick, int* pRow, int* pCol);

// Starts the editor registered for the clicked cell's column. False when no cell was hit or the
// column has no editor.
bool EditCellAt(wxListCtrl* pList, const wxPoint* pClick);
