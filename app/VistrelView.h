#pragma once
// The text view: the work area of the whole program. Its text is GBK bytes as far as the rest of
// the program is concerned; on screen it is a wrapping text editor that edits as a plain edit view
// does: its keys and no others (no overtype, no zoom), no text dragged inside it, copy and paste
// that keep every byte, and the typing limit on whatever the user brings in.
#include <wx/clipbrd.h>
#include <wx/longlong.h>
#include <wx/stc/stc.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>

class CVistrelView : public wxStyledTextCtrl {
 public:
  // What the user may type or paste up to; text the program puts in is not bound by it.
  static constexpr size_t kTypingLimit = 0xFFFFF;

  explicit CVistrelView(wxWindow* parent);

  // The view's look: face, wrapping, tabs, line ends and how bytes that are not GBK show. Also
  // given to any control that must lay the text out as the view does (printing).
  static void ApplyLook(wxStyledTextCtrl& ctrl);

  // Work-area access, UI thread only. SetText/AppendText are the program's own changes: they do
  // not mark the document modified, ignore the typing limit and work while read-only. Outside an
  // undoable change (below) they empty the undo: a download's received text or an opened file is
  // not one key away from lost.
  std::string GetText();
  void SetText(const std::string& gbk);
  void AppendText(const std::string& gbk);

  // The program's changes between Begin and End (an upload's pieces, a command's result) are one
  // step that the user undoes: one Undo brings back the text and the caret as they were at
  // Begin. Meanwhile the undo keeps what the user did before, and Undo waits for End. Changes
  // nest; the outermost End makes the step, and none when the text came back as it was.
  void BeginUndoableChange();
  void EndUndoableChange();
  // A command's result: the whole text replaced, as one undoable step.
  void SetTextUndoably(const std::string& gbk);
  void SetReadOnly(bool readOnly);
  // Enabled again (a run has ended), the text takes the keyboard back, as the run's disabling took
  // it away: at once when the main window is the active one, else when it next becomes active.
  void EnableEdit(bool enable);
  void CaretToEnd();
  wxStyledTextCtrl* GetEditCtrl() { return this; }

  // Called after each change the user makes (typing, cut, paste, undo).
  void SetUserChangeHandler(std::function<void()> handler) { m_onUserChange = std::move(handler); }

  // Edit commands with the rules of the edit view: cut/copy need a selection, paste text on the
  // clipboard, undo something to undo. A copy pasted back in the view gives the bytes copied;
  // another program's text comes in with its line ends made CR LF.
  bool CanCutOrCopy();
  bool CanPasteText();
  bool CanDoUndo();
  void DoCut();
  void DoCopy();
  void DoPaste();
  void DoUndo();

 private:
  void UsePlainEditKeys();
  void OnModified(wxStyledTextEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  // Ctrl+Backspace and Ctrl+Delete: the selection when there is one; else a word, which ends at
  // the line's start or end, or at a line's start or end the one line end beside the caret.
  void DeleteWordLeft();
  void DeleteWordRight();
  int LineEndLengthAt(int pos);  // 2 for a CR LF there, else 1
  void OnChar(wxKeyEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnRightDown(wxMouseEvent& event);
  void OnMiddleUp(wxMouseEvent& event);
  void OnMouseWheel(wxMouseEvent& event);
  void OnDragOver(wxStyledTextEvent& event);
  void OnDrop(wxStyledTextEvent& event);
  void OnUpdateUi(wxStyledTextEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OfferSelection();  // on the primary selection
  void ShowContextMenu();
  std::string SelectedBytes();
  // The typing limit, for what the user brings in place of the selection or, as a drop does,
  // beside it: whether this many bytes fit; how much of bytes fits; the room left, exactly.
  bool Fits(size_t adding, bool replacingSelection = true);
  size_t FittingLength(const std::string& bytes, bool replacingSelection);
  size_t Room(bool replacingSelection);
  // What the user brings in, in place of the selection: as much as fits, as one undo step.
  void InsertFromUser(std::string bytes);
  void FlushPendingLead();
  void OnClipboardFormats(wxClipboardEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);
  void OnFrameActivate(wxActivateEvent& event);
  // Runs a change of the program's own: the user-change handler and the GBK check of what
  // enters are not called for it, and it works while read-only.
  void AsSystemChange(const std::function<void()>& change);
  void PutSystemText(const wxString& text, bool append);
  void ReplaceAllRaw(std::string_view utf8);
  void EmptyUndo();
  void KeepToGbk(wxStyledTextEvent& event);

  std::function<void()> m_onUserChange;
  bool m_bChangePosted = false;
  bool m_bClipboardHasText = false;
  bool m_bClipboardQueryPending = false;
  wxLongLong m_lastClipboardQuery = 0;
  int m_nSystemChange = 0;  // >0 while the program itself changes the text
  bool m_bFocusWhenActive = false;  // take the keyboard when the main window next becomes active
  std::string m_pendingLead;  // a GBK lead byte that ended an appended chunk, waiting for its pair

  // The undoable change going on: its depth, and the text (the control's UTF-8) and selection
  // before it.
  struct Selection {
    int anchor = 0;
    int caret = 0;
  };
  int m_nUndoableDepth = 0;
  std::string m_changeBefore;
  Selection m_selectionBefore;
  // Each step the program made is marked in the undo by a token; undoing it puts back this
  // selection.
  std::map<int, Selection> m_stepSelections;
  int m_nNextStepToken = 1;
  int m_nUndoneStep = 0;  // the step an Undo just took back, 0 for none
};
