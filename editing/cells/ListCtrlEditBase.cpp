#include "editing/cells/ListCtrlEditBase.h"

#include <wx/listctrl.h>
#include <wx/textentry.h>
#include <wx/window.h>

#include <algorithm>

wxDEFINE_EVENT(wxEVT_LISTCTRL_BEGINEDIT, wxCommandEvent);

void PostBeginEdit(wxWindow* pEditor, int nRow, int nCol) {
  if (pEditor == nullptr) return;
  auto* pEvent = new wxCommandEvent(wxEVT_LISTCTRL_BEGINEDIT, WM_LISTCTRL_BEGINEDIT);
  pEvent->SetEventObject(pEditor);
  pEvent->SetInt(nRow);
  pEvent->SetExtraLong(nCol);
  // A window that dies with the request still queued drops it with its other pending events.
  wxQueueEvent(pEditor->GetEventHandler(), pEvent);
}

namespace {

// Scrolls the list's columns by dx pixels (positive: the view moves right).
void ScrollColumns(wxListCtrl* pList, int dx) {
#ifdef __WXMSW__
  pList->ScrollList(dx, 0);
#else
  // The generic list control ignores the horizontal part of ScrollList; it scrolls in units.
  int unitX = 0, unitY = 0;
  pList->GetScrollPixelsPerUnit(&unitX, &unitY);
  if (unitX <= 0) return;
  int viewX = 0, viewY = 0;
  pList->GetViewStart(&viewX, &viewY);
  int target = std::max(0, viewX * unitX + dx);
  // Rounded down, so that the column starts at the left edge or just right of it.
  pList->Scroll(target / unitX, -1);
#endif
}

}  // namespace

void CListCtrlEditBase::SetListAndEditor(wxListCtrl* pList, wxWindow* pEditor) {
  m_pList = pList;
  m_pEditor = pEditor;
}

void CListCtrlEditBase::RegisterEditor(int nCol) {
  if (m_pEditor != nullptr) m_map.SetEditor(m_pList, m_pEditor, nCol);
}

void CListCtrlEditBase::UnregisterEditor(int nCol) {
  if (m_pEditor != nullptr) m_map.Remove(m_pList, m_pEditor, nCol);
}

void CListCtrlEditBase::UnregisterAll() { m_map.Remove(m_pList, nullptr, 0); }

void CListCtrlEditBase::ForgetEditorWindow() {
  UnregisterAll();
  // Registrations made for another list (before SetListCtrl changed it) must not outlive us either.
  m_map.ForgetEditor(m_pEditor);
}

wxString CListCtrlEditBase::GetEditorText() const {
  if (auto* pEntry = dynamic_cast<wxTextEntry*>(m_pEditor)) return pEntry->GetValue();
  return m_pEditor->GetLabel();
}

void CListCtrlEditBase::SetEditorText(const wxString& text) {
  if (auto* pEntry = dynamic_cast<wxTextEntry*>(m_pEditor)) {
    pEntry->SetValue(text);
  } else {
    m_pEditor->SetLabel(text);
  }
}

void CListCtrlEditBase::BeginEdit(int row, int column) {
  if (row < 0 || column < 0 || m_pList == nullptr || m_pEditor == nullptr) return;
  // A row that no longer exists has no cell to lay the editor over.
  if (row >= m_pList->GetItemCount()) return;
  if (column >= m_pList->GetColumnCount()) return;
  if (m_pList->GetColumnWidth(column) < 5) return;

  int offset = 0;
  for (int i = 0; i < column; ++i) offset += m_pList->GetColumnWidth(i);

  // A row above or below the visible page would put the editor outside the list.
  m_pList->EnsureVisible(row);

  wxRect r;
  m_pList->GetItemRect(row, r, wxLIST_RECT_BOUNDS);
  const wxRect c = m_pList->GetClientRect();
  const int clientRight = c.x + c.width;

  if (offset + r.x < 0 || offset + r.x > clientRight) {
    ScrollColumns(m_pList, offset + r.x);
    // Read the row again rather than assume the whole amount scrolled: the list stops at its
    // extent, and the editor has to sit over the cell wherever it ended up.
    m_pList->GetItemRect(row, r, wxLIST_RECT_BOUNDS);
  }

  int left = r.x + offset + 1;
  int right = std::min(left + m_pList->GetColumnWidth(column), clientRight);
  wxRect cell(left, r.y, std::max(0, right - left), r.height);

  const wxString text = m_pList->GetItemText(row, column);

  wxPoint topLeft = m_pList->ClientToScreen(cell.GetTopLeft());
  if (wxWindow* pParent = m_pEditor->GetParent()) topLeft = pParent->ScreenToClient(topLeft);
  m_pEditor->SetSize(topLeft.x, topLeft.y, cell.width, cell.height);
  m_pEditor->Refresh();
  m_pEditor->Show();
  SetEditorText(text);

  m_pEditor->SetFocus();
  if (auto* pEntry = dynamic_cast<wxTextEntry*>(m_pEditor)) pEntry->SelectAll();

  m_nRow = row;
  m_nCol = column;
}

void CListCtrlEditBase::EndEdit() {
  if (m_pList == nullptr || m_pEditor == nullptr) return;
  const wxString text = GetEditorText();
  m_pEditor->Hide();
  // The rows may have changed since editing began; never write outside the list.
  if (m_nRow >= 0 && m_nRow < m_pList->GetItemCount() && m_nCol >= 0 &&
      m_nCol < m_pList->GetColumnCount()) {
    m_pList->SetItem(m_nRow, m_nCol, text);
  }
}

bool CListCtrlEditBase::HandleMessage(wxEvent& msg) {
  if (m_pEditor == nullptr || m_pList == nullptr) return false;

  if (msg.GetEventType() == wxEVT_LISTCTRL_BEGINEDIT) {
    auto& request = static_cast<wxCommandEvent&>(msg);
    BeginEdit(request.GetInt(), static_cast<int>(request.GetExtraLong()));
    return true;
  }
  if (msg.GetEventType() != wxEVT_CHAR_HOOK) return false;

  auto& key = static_cast<wxKeyEvent&>(msg);
  m_bShiftDown = key.ShiftDown();
  m_bCtrlDown = key.ControlDown();

  switch (key.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_TAB: {
      if (!m_pEditor->IsShown()) return false;
      EndEdit();
      int row = m_nRow;
      int col = m_nCol;
      if (!MoveToNextRow(&row, &col)) MoveToNextCell(&row, &col);
      ClearSelection();
      return true;
    }
    case WXK_UP:
    case WXK_NUMPAD_UP:
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: {
      const bool bUp = key.GetKeyCode() == WXK_UP || key.GetKeyCode() == WXK_NUMPAD_UP;
      if (bUp) {
        if (m_nRow > 0) --m_nRow;
      } else {
        if (m_nRow < m_pList->GetItemCount() - 1) ++m_nRow;
      }
      // The typed text is not stored: the target cell's editor begins afresh.
      if (wxWindow* pEditor = m_map.GetEditor(m_pList, m_nCol)) {
        PostBeginEdit(pEditor, m_nRow, m_nCol);
        ClearSelection();
      }
      return true;
    }
    case WXK_ESCAPE:
      m_pEditor->Hide();
      return true;
    default:
      return false;
  }
}

bool CListCtrlEditBase::MoveToNextRow(int* pRow, int* pCol) {
  if (m_pList == nullptr) return false;
  *pRow = m_nRow;
  *pCol = m_nCol;
  if (!m_bCtrlDown) return false;

  *pRow = m_nRow + 1;
  if (*pRow >= m_pList->GetItemCount()) *pRow = 0;
  if (wxWindow* pEditor = m_map.GetEditor(m_pList, *pCol)) PostBeginEdit(pEditor, *pRow, *pCol);
  return true;
}

bool CListCtrlEditBase::MoveToNextCell(int* pRow, int* pCol) {
  // Columns exist only in report view: that is the list's header.
  if (m_pList == nullptr || !m_pList->InReportView()) return false;
  const int nColumns = m_pList->GetColumnCount();
  const int nLastRow = m_pList->GetItemCount() - 1;
  int row = m_nRow;
  int col = m_nCol;

  if (!m_bShiftDown) {
    for (;;) {
      ++col;
      if (col >= nColumns) {
        if (row >= nLastRow) {
          *pRow = m_nRow;
          *pCol = m_nCol;
          return false;
        }
        col = 0;
        ++row;
      }
      if (wxWindow* pEditor = m_map.GetEditor(m_pList, col)) {
        PostBeginEdit(pEditor, row, col);
        *pRow = row;
        *pCol = col;
        return true;
      }
    }
  }

  // Backwards: left through the current row; from its start, the previous row from column 0
  // rightwards.
  int step = 1;
  for (;;) {
    col -= step;
    if ((row < m_nRow && col >= nColumns) || (row <= 0 && col < 0)) {
      *pRow = m_nRow;
      *pCol = m_nCol;
      return false;
    }
    if (col < 0) {
      step = -1;
      col = 0;
      --row;
    }
    if (wxWindow* pEditor = m_map.GetEditor(m_pList, col)) {
      PostBeginEdit(pEditor, row, col);
      *pRow = row;
      *pCol = col;
      return true;
    }
  }
}

void CListCtrlEditBase::ClearSelection() {
  if (m_pList == nullptr) return;
  long item = -1;
  while ((item = m_pList->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1) {
    m_pList->SetItemState(item, 0, wxLIST_STATE_SELECTED);
  }
}

void CListCtrlEditBase::OnEditorKillFocus() {
  if (m_pEditor != nullptr) m_pEditor->Hide();
}

bool HitTestCell(wxListCtrl* pList, const wxPoint* pClick, int* pRow, int* pCol) {
  if (pList == nullptr || pClick == nullptr) return false;
  const wxPoint pt = *pClick;
  int flags = 0;
  *pRow = static_cast<int>(pList->HitTest(pt, flags));
  *pCol = 0;
  if (!pList->InReportView()) return true;

  const long top = pList->GetTopItem();
  const long last = std::min<long>(top + pList->GetCountPerPage(), pList->GetItemCount() - 1);
  const int nColumns = pList->GetColumnCount();
  for (long row = top; row <= last; ++row) {
    wxRect r;
    if (!pList->GetItemRect(row, r, wxLIST_RECT_BOUNDS) || !r.Contains(pt)) continue;
    int left = r.x;
    for (int col = 0; col < nColumns; ++col) {
      const int right = left + pList->GetColumnWidth(col);
      if (pt.x >= left && pt.x <= right) {
        *pRow = static_cast<int>(row);
        *pCol = col;
        return true;
      }
      left = right;
    }
  }
  return false;
}

bool EditCellAt(wxListCtrl* pList, const wxPoint* pClick) {
  int row = -1;
  int col = -1;
  if (!HitTestCell(pList, pClick, &row, &col)) return false;
  CListCtrlMap map;
  wxWindow* pEditor = map.GetEditor(pList, col);
  if (pEditor == nullptr) return false;
  PostBeginEdit(pEditor, row, col);
  return true;
}
