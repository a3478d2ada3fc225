/*
 * Keeps the registry as a singly linked list headed by g_pEditorMap, with one node per list
 * control and a fixed array of column slots in each. Lookups walk the list comparing list
 * pointers. SetEditor creates a node on the first registration for a list and pushes it at the
 * head. Remove and ForgetEditor either clear slots or free whole nodes through Unlink, which is
 * the only place a node is deleted.
 */
#include "editing/cells/ListCtrlMap.h"

#include <new>

EDITOR_MAP_NODE* g_pEditorMap = nullptr;

EDITOR_MAP_NODE* CListCtrlMap::FindNode(wxListCtrl* pList) {
  if (pList == nullptr) return nullptr;
  for (EDITOR_MAP_NODE* pNode = g_pEditorMap; pNode != nullptr; pNode = pNode->pNext) {
    if (pNode->pList == pList) return pNode;
  }
  return nullptr;
}

void CListCtrlMap::SetSlot(EDITOR_MAP_NODE* pNode, wxWindow* pEditor, int nCol) {
  if (pNode == nullptr || !IsColumn(nCol)) return;
  pNode->pEditors[nCol] = pEditor;
}

void CListCtrlMap::ClearSlot(EDITOR_MAP_NODE* pNode, int nCol) {
  if (pNode == nullptr || !IsColumn(nCol)) return;
  pNode->pEditors[nCol] = nullptr;
}

wxWindow* CListCtrlMap::GetEditor(wxListCtrl* pList, int nCol) {
  if (!IsColumn(nCol) || pList == nullptr) return nullptr;
  EDITOR_MAP_NODE* pNode = FindNode(pList);
  return pNode != nullptr ? pNode->pEditors[nCol] : nullptr;
}

void CListCtrlMap::SetEditor(wxListCtrl* pList, wxWindow* pEditor, int nCol) {
  if (pList == nullptr || !IsColumn(nCol)) return;
  if (EDITOR_MAP_NODE* pNode = FindNode(pList)) {
    SetSlot(pNode, pEditor, nCol);
    return;
  }
  // Value-initialised: every editor pointer starts null. A failed allocation registers nothing.
  EDITOR_MAP_NODE* pNode = new (std::nothrow) EDITOR_MAP_NODE{};
  if (pNode == nullptr) return;
  SetSlot(pNode, pEditor, nCol);
  pNode->pList = pList;
  pNode->pNext = g_pEditorMap;
  g_pEditorMap = pNode;
}

void CListCtrlMap::Unlink(EDITOR_MAP_NODE* pNode) {
  EDITOR_MAP_NODE** ppLink = &g_pEditorMap;
  while (*ppLink != nullptr && *ppLink != pNode) ppLink = &(*ppLink)->pNext;
  // Reaching the end leaves *ppLink null, so a node that is not in the registry is neither
  // unlinked nor deleted.
  if (*ppLink == pNode) {
    *ppLink = pNode->pNext;
    delete pNode;
  }
}

void CListCtrlMap::Remove(wxListCtrl* pList, wxWindow* pEditor, int nCol) {
  EDITOR_MAP_NODE* pNode = FindNode(pList);
  if (pNode == nullptr) return;
  if (pEditor == nullptr) {
    Unlink(pNode);
  } else {
    ClearSlot(pNode, nCol);
  }
}

void CListCtrlMap::ForgetEditor(wxWindow* pEditor) {
  if (pEditor == nullptr) return;
  EDITOR_MAP_NODE* pNode = g_pEditorMap;
  while (pNode != nullptr) {
    // Taken before Unlink can free this node, so the walk goes on safely.
    EDITOR_MAP_NODE* pNext = pNode->pNext;
    bool bCleared = false;
    bool bEmpty = true;
    for (wxWindow*& pSlot : pNode->pEditors) {
      if (pSlot == pEditor) {
        pSlot = nullptr;
        bCleared = true;
      }
      // Checked after clearing. A list whose only editor was pEditor, say in columns 2 and 5, ends
      // with every slot null, and its node is freed.
      if (pSlot != nullptr) bEmpty = false;
    }
    if (bCleared && bEmpty) Unlink(pNode);
    pNode = pNext;
  }
}
