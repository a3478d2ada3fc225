#pragma once
// Process-wide registry of in-place cell editors: for each list control, the editor window of
// each of its columns. Keys and values are only compared and handed back, never dereferenced,
// so the registry works (and is tested) without any window existing.

#include <wx/defs.h>

class WXDLLIMPEXP_FWD_CORE wxListCtrl;
class WXDLLIMPEXP_FWD_CORE wxWindow;

// One entry per list control that has editors.
struct EDITOR_MAP_NODE {
  static constexpr int kColumns = 256;  // columns 0 to 255 can have an editor

  wxListCtrl* pList;
  wxWindow* pEditors[kColumns];  // null where a column has no editor
  EDITOR_MAP_NODE* pNext;
};

// The first entry; new entries are pushed at the head. UI thread only, no lock.
extern EDITOR_MAP_NODE* g_pEditorMap;

// Access object for the registry; it holds no data of its own.
class CListCtrlMap {
 public:
  virtual ~CListCtrlMap() = default;

  EDITOR_MAP_NODE* FindNode(wxListCtrl* pList);
  wxWindow* GetEditor(wxListCtrl* pList, int nCol);
  void SetEditor(wxListCtrl* pList, wxWindow* pEditor, int nCol);
  // With a null editor the list's whole entry goes; with an editor only the column is cleared.
  void Remove(wxListCtrl* pList, wxWindow* pEditor, int nCol);
  void SetSlot(EDITOR_MAP_NODE* pNode, wxWindow* pEditor, int nCol);
  void ClearSlot(EDITOR_MAP_NODE* pNode, int nCol);

  // Clears every column, of any list, that still names pEditor, and frees the entries this
  // leaves with no editor at all. Called when an editor window dies, so that no entry keeps
  // its address.
  void ForgetEditor(wxWindow* pEditor);

 private:
  static bool IsColumn(int nCol) { return nCol >= 0 && nCol < EDITOR_MAP_NODE::kColumns; }
  static void Unlink(EDITOR_MAP_NODE* pNode);
};
