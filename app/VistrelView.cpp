#include "app/VistrelView.h"

#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/time.h>
#include <wx/toplevel.h>

#include "app/ViewClipboard.h"
#include "ids/Resource.h"
#include "platform/Gbk.h"
#include "platform/ui/GbkText.h"

namespace {

using platform::FromGbk;
using platform::ToGbk;

// The view's faces, in order of choice; the first comes with the program's dependencies
// (fonts-wqy-zenhei).
const char kViewFaces[] = "WenQuanYi Zen Hei Mono,Monospace";

bool IsLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

// The control's own UTF-8 bytes as work text, taken by their length: a zero character in them
// does not end them.
std::string GbkOfRaw(const wxCharBuffer& utf8) {
  return gbk::FromUtf8(std::string_view(utf8.data(), utf8.length()));
}

}  // namespace

CVistrelView::CVistrelView(wxWindow* parent)
    : wxStyledTextCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN) {
  ApplyLook(*this);
  SetModEventMask(wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT | wxSTC_MOD_INSERTCHECK | wxSTC_MOD_CONTAINER |
                  wxSTC_PERFORMED_USER | wxSTC_PERFORMED_UNDO | wxSTC_PERFORMED_REDO);
  UsePlainEditKeys();
  UsePopUp(wxSTC_POPUP_NEVER);
  Bind(wxEVT_STC_MODIFIED, &CVistrelView::OnModified, this);
  Bind(wxEVT_KEY_DOWN, &CVistrelView::OnKeyDown, this);
  Bind(wxEVT_CHAR, &CVistrelView::OnChar, this);
  Bind(wxEVT_LEFT_DOWN, &CVistrelView::OnLeftDown, this);
  Bind(wxEVT_LEFT_DCLICK, &CVistrelView::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &CVistrelView::OnLeftUp, this);
  Bind(wxEVT_RIGHT_DOWN, &CVistrelView::OnRightDown, this);
  Bind(wxEVT_MIDDLE_UP, &CVistrelView::OnMiddleUp, this);
  Bind(wxEVT_MOUSEWHEEL, &CVistrelView::OnMouseWheel, this);
  Bind(wxEVT_STC_DRAG_OVER, &CVistrelView::OnDragOver, this);
  Bind(wxEVT_STC_DO_DROP, &CVistrelView::OnDrop, this);
  Bind(wxEVT_STC_UPDATEUI, &CVistrelView::OnUpdateUi, this);
  Bind(wxEVT_CLIPBOARD_CHANGED, &CVistrelView::OnClipboardFormats, this);
  Bind(wxEVT_CONTEXT_MENU, &CVistrelView::OnContextMenu, this);
  if (wxWindow* top = wxGetTopLevelParent(parent)) top->Bind(wxEVT_ACTIVATE, &CVistrelView::OnFrameActivate, this);
  // What another program drops is copied: whatever the view does not take stays with it.
  if (wxDropTarget* target = GetDropTarget()) target->SetDefaultAction(wxDragCopy);
}

void CVistrelView::UsePlainEditKeys() {
  // The keys of a plain edit view, and no others: the control's own (overtype, case, moving and
  // duplicating lines, rectangular selections and more) would change a list with one key.
  // Tab is no command: it comes as a character, which takes the selection's place. The word
  // deletes are the view's own (OnKeyDown). The edit keys of the menus (undo, cut, copy, paste)
  // are the frame's accelerators.
  struct Key {
    int key;
    int modifiers;
    int command;
  };
  constexpr int kNorm = wxSTC_KEYMOD_NORM;
  constexpr int kShift = wxSTC_KEYMOD_SHIFT;
  constexpr int kCtrl = wxSTC_KEYMOD_CTRL;
  const Key keys[] = {
      // The caret, and with Shift the selection, by character and by word.
      {wxSTC_KEY_LEFT, kNorm, wxSTC_CMD_CHARLEFT},
      {wxSTC_KEY_LEFT, kShift, wxSTC_CMD_CHARLEFTEXTEND},
      {wxSTC_KEY_LEFT, kCtrl, wxSTC_CMD_WORDLEFT},
      {wxSTC_KEY_LEFT, kCtrl | kShift, wxSTC_CMD_WORDLEFTEXTEND},
      {wxSTC_KEY_RIGHT, kNorm, wxSTC_CMD_CHARRIGHT},
      {wxSTC_KEY_RIGHT, kShift, wxSTC_CMD_CHARRIGHTEXTEND},
      {wxSTC_KEY_RIGHT, kCtrl, wxSTC_CMD_WORDRIGHT},
      {wxSTC_KEY_RIGHT, kCtrl | kShift, wxSTC_CMD_WORDRIGHTEXTEND},
      // By line and by page; Ctrl changes nothing here, as in the edit control.
      {wxSTC_KEY_UP, kNorm, wxSTC_CMD_LINEUP},
      {wxSTC_KEY_UP, kShift, wxSTC_CMD_LINEUPEXTEND},
      {wxSTC_KEY_UP, kCtrl, wxSTC_CMD_LINEUP},
      {wxSTC_KEY_UP, kCtrl | kShift, wxSTC_CMD_LINEUPEXTEND},
      {wxSTC_KEY_DOWN, kNorm, wxSTC_CMD_LINEDOWN},
      {wxSTC_KEY_DOWN, kShift, wxSTC_CMD_LINEDOWNEXTEND},
      {wxSTC_KEY_DOWN, kCtrl, wxSTC_CMD_LINEDOWN},
      {wxSTC_KEY_DOWN, kCtrl | kShift, wxSTC_CMD_LINEDOWNEXTEND},
      {wxSTC_KEY_PRIOR, kNorm, wxSTC_CMD_PAGEUP},
      {wxSTC_KEY_PRIOR, kShift, wxSTC_CMD_PAGEUPEXTEND},
      {wxSTC_KEY_PRIOR, kCtrl, wxSTC_CMD_PAGEUP},
      {wxSTC_KEY_PRIOR, kCtrl | kShift, wxSTC_CMD_PAGEUPEXTEND},
      {wxSTC_KEY_NEXT, kNorm, wxSTC_CMD_PAGEDOWN},
      {wxSTC_KEY_NEXT, kShift, wxSTC_CMD_PAGEDOWNEXTEND},
      {wxSTC_KEY_NEXT, kCtrl, wxSTC_CMD_PAGEDOWN},
      {wxSTC_KEY_NEXT, kCtrl | kShift, wxSTC_CMD_PAGEDOWNEXTEND},
      // Home and End: the start and the end of the line as shown (a wrapped line shows as
      // several), never the first character that is not blank; with Ctrl, of the text.
      {wxSTC_KEY_HOME, kNorm, wxSTC_CMD_HOMEDISPLAY},
      {wxSTC_KEY_HOME, kShift, wxSTC_CMD_HOMEDISPLAYEXTEND},
      {wxSTC_KEY_HOME, kCtrl, wxSTC_CMD_DOCUMENTSTART},
      {wxSTC_KEY_HOME, kCtrl | kShift, wxSTC_CMD_DOCUMENTSTARTEXTEND},
      {wxSTC_KEY_END, kNorm, wxSTC_CMD_LINEENDDISPLAY},
      {wxSTC_KEY_END, kShift, wxSTC_CMD_LINEENDDISPLAYEXTEND},
      {wxSTC_KEY_END, kCtrl, wxSTC_CMD_DOCUMENTEND},
      {wxSTC_KEY_END, kCtrl | kShift, wxSTC_CMD_DOCUMENTENDEXTEND},
      // Deleting a character (the keypad's Delete is the same key).
      {wxSTC_KEY_BACK, kNorm, wxSTC_CMD_DELETEBACK},
      {wxSTC_KEY_BACK, kShift, wxSTC_CMD_DELETEBACK},
      {wxSTC_KEY_DELETE, kNorm, wxSTC_CMD_CLEAR},
      // Enter: CR LF, the view's line end.
      {wxSTC_KEY_RETURN, kNorm, wxSTC_CMD_NEWLINE},
      {wxSTC_KEY_RETURN, kShift, wxSTC_CMD_NEWLINE},
      {'A', kCtrl, wxSTC_CMD_SELECTALL},
  };
  CmdKeyClearAll();
  for (const Key& k : keys) CmdKeyAssign(k.key, k.modifiers, k.command);
}

void CVistrelView::ApplyLook(wxStyledTextCtrl& ctrl) {
  // A monospaced face that has the Chinese characters as well: a line that mixes them with Latin
  // text is drawn in one font and laid out with its height, and a Chinese character is two
  // columns wide. Left to the default monospaced face, the text next to a Chinese character came
  // from a fallback font that reaches below the line, and its underscores were cut off. (12 points
  // of it look as large as 11 of the default face; without it, the default face is used.)
  ctrl.StyleSetFont(wxSTC_STYLE_DEFAULT, wxFont(wxFontInfo(12).Family(wxFONTFAMILY_TELETYPE).FaceName(kViewFaces)));
  ctrl.StyleClearAll();
  ctrl.SetMarginWidth(1, 0);  // no symbol margin: a plain edit view
  ctrl.SetWrapMode(wxSTC_WRAP_WORD);
  ctrl.SetUseHorizontalScrollBar(false);
  ctrl.SetTabWidth(8);
  ctrl.SetUseTabs(true);
  ctrl.SetEOLMode(wxSTC_EOL_CRLF);
  ctrl.SetViewEOL(false);
  // Bytes that are not GBK, and NUL, show as their hex value instead of an empty box.
  ctrl.SetRepresentation(wxString(wchar_t(0xEF00)), "x00");
  for (int b = 0x80; b <= 0xFF; ++b)
    ctrl.SetRepresentation(wxString(wchar_t(0xEF00 + b)), wxString::Format("x%02X", b));
}

std::string CVistrelView::GetText() {
  return GbkOfRaw(GetTextRaw()) + m_pendingLead;
}

void CVistrelView::AsSystemChange(const std::function<void()>& change) {
  ++m_nSystemChange;
  const bool wasReadOnly = GetReadOnly();
  if (wasReadOnly) wxStyledTextCtrl::SetReadOnly(false);
  change();
  if (wasReadOnly) wxStyledTextCtrl::SetReadOnly(true);
  --m_nSystemChange;
}

void CVistrelView::PutSystemText(const wxString& text, bool append) {
  AsSystemChange([&] {
    if (append) {
      wxStyledTextCtrl::AppendText(text);
    } else {
      wxStyledTextCtrl::SetText(text);
    }
    if (m_nUndoableDepth == 0) EmptyUndo();
  });
}

void CVistrelView::EmptyUndo() {
  EmptyUndoBuffer();
  m_stepSelections.clear();
}

void CVistrelView::BeginUndoableChange() {
  if (m_nUndoableDepth++ > 0) return;
  const wxCharBuffer raw = GetTextRaw();
  m_changeBefore.assign(raw.data(), raw.length());
  m_selectionBefore = {GetAnchor(), GetCurrentPos()};
  // Nothing of the change is recorded while it goes on (an upload may replace a megabyte every
  // second); what the user did before stays in the undo.
  SetUndoCollection(false);
}

void CVistrelView::EndUndoableChange() {
  if (m_nUndoableDepth == 0 || --m_nUndoableDepth > 0) return;
  std::string before;
  before.swap(m_changeBefore);
  const wxCharBuffer raw = GetTextRaw();
  const std::string_view after(raw.data(), raw.length());
  if (after == before) {
    SetUndoCollection(true);
    return;
  }
  // The undo fits the text as it was before the change: put that back unrecorded, then make the
  // whole change again as one recorded step, marked so that undoing it puts the selection back.
  const Selection selection{GetAnchor(), GetCurrentPos()};
  const int firstLine = GetFirstVisibleLine();
  const int token = m_nNextStepToken++;
  AsSystemChange([&] {
    ReplaceAllRaw(before);
    SetUndoCollection(true);
    BeginUndoAction();
    AddUndoAction(token, 0);
    ReplaceAllRaw(after);
    EndUndoAction();
  });
  m_stepSelections[token] = m_selectionBefore;
  SetAnchor(selection.anchor);
  SetCurrentPos(selection.caret);
  SetFirstVisibleLine(firstLine);
}

void CVistrelView::SetTextUndoably(const std::string& gbk) {
  BeginUndoableChange();
  SetText(gbk);
  EndUndoableChange();
}

void CVistrelView::ReplaceAllRaw(std::string_view utf8) {
  SetTargetRange(0, GetLength());
  ReplaceTargetRaw(utf8.data(), static_cast<int>(utf8.size()));
}

void CVistrelView::SetText(const std::string& gbk) {
  m_pendingLead.clear();
  PutSystemText(FromGbk(gbk), false);
}

void CVistrelView::AppendText(const std::string& gbk) {
  // A chunk may end between the two bytes of a character: hold a trailing lead byte back until
  // the next chunk brings its pair, so the character shows whole.
  std::string chunk = m_pendingLead + gbk;
  m_pendingLead.clear();
  if (!chunk.empty()) {
    // Count the trailing lead bytes: an odd run ends in a lead byte that has no pair yet.
    size_t run = 0;
    while (run < chunk.size() && IsLeadByte(static_cast<unsigned char>(chunk[chunk.size() - 1 - run]))) ++run;
    if (run % 2 == 1) {
      m_pendingLead = chunk.substr(chunk.size() - 1);
      chunk.pop_back();
    }
  }
  if (!chunk.empty()) PutSystemText(FromGbk(chunk), true);
}

void CVistrelView::SetReadOnly(bool readOnly) { wxStyledTextCtrl::SetReadOnly(readOnly); }

void CVistrelView::EnableEdit(bool enable) {
  Enable(enable);
  m_bFocusWhenActive = false;
  if (!enable) return;
  // The message box that ended the run may not have handed the main window back yet; another
  // window the user went to keeps the keyboard.
  auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this));
  if (top && top->IsActive()) {
    SetFocus();
  } else {
    m_bFocusWhenActive = true;
  }
}

void CVistrelView::OnFrameActivate(wxActivateEvent& event) {
  event.Skip();
  if (!event.GetActive() || !m_bFocusWhenActive) return;
  m_bFocusWhenActive = false;
  if (IsEnabled()) SetFocus();
}

void CVistrelView::CaretToEnd() {
  GotoPos(GetLength());
  ScrollToEnd();
}

void CVistrelView::OnModified(wxStyledTextEvent& event) {
  event.Skip();
  const int type = event.GetModificationType();
  if (type & wxSTC_MOD_INSERTCHECK) {
    if (m_nSystemChange == 0) KeepToGbk(event);
    return;
  }
  if (type & wxSTC_MOD_CONTAINER) {
    if (type & wxSTC_PERFORMED_UNDO) m_nUndoneStep = event.GetToken();
    return;
  }
  if (m_nSystemChange > 0) return;
  if (!(type & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT))) return;
  // One notification per burst of changes (an undo may make many): the handler copies the
  // whole text, so it runs once, after the control has finished.
  if (m_bChangePosted) return;
  m_bChangePosted = true;
  CallAfter([this] {
    m_bChangePosted = false;
    FlushPendingLead();
    if (m_onUserChange) m_onUserChange();
  });
}

void CVistrelView::KeepToGbk(wxStyledTextEvent& event) {
  // What the user brings in (typed, pasted, dropped or from an input method) is work text, GBK:
  // a character GBK cannot hold becomes "?" as it enters, so the view shows what is saved and
  // sent. The program's own text comes from GBK and always fits.
  std::wstring text = event.GetText().ToStdWstring();
  bool changed = false;
  for (wchar_t& c : text) {
    if (!gbk::Encodable(static_cast<char32_t>(c))) {
      c = L'?';
      changed = true;
    }
  }
  if (!changed) return;
  const wxString kept(text);
  ChangeInsertion(static_cast<int>(kept.utf8_str().length()), kept);
}

void CVistrelView::FlushPendingLead() {
  // The user's edit settles a held-back byte: it is part of the text from now on.
  if (m_pendingLead.empty()) return;
  std::string lead;
  lead.swap(m_pendingLead);
  PutSystemText(FromGbk(lead), true);
}

bool CVistrelView::Fits(size_t adding, bool replacingSelection) {
  // The GBK text is never longer than the UTF-8 text the control holds, so only near the limit
  // is the exact room needed.
  if (static_cast<size_t>(GetLength()) + adding <= kTypingLimit) return true;
  return adding <= Room(replacingSelection);
}

size_t CVistrelView::FittingLength(const std::string& bytes, bool replacingSelection) {
  if (static_cast<size_t>(GetLength()) + bytes.size() <= kTypingLimit) return bytes.size();
  const size_t room = Room(replacingSelection);
  if (bytes.size() <= room) return bytes.size();
  // Cut short, it ends neither inside a character nor between a CR and its LF: a line end comes
  // whole or not at all.
  size_t n = gbk::CutLength(bytes, room);
  if (n > 0 && bytes[n - 1] == '\r' && bytes[n] == '\n') --n;
  return n;
}

size_t CVistrelView::Room(bool replacingSelection) {
  size_t kept = GetText().size();
  if (replacingSelection) kept -= std::min(kept, SelectedBytes().size());
  return kept >= kTypingLimit ? 0 : kTypingLimit - kept;
}

std::string CVistrelView::SelectedBytes() {
  return GbkOfRaw(GetTextRangeRaw(GetSelectionStart(), GetSelectionEnd()));
}

void CVistrelView::InsertFromUser(std::string bytes) {
  if (GetReadOnly()) return;
  bytes.resize(FittingLength(bytes, true));
  if (bytes.empty() && GetSelectionStart() == GetSelectionEnd()) return;
  ReplaceSelection(FromGbk(bytes));
}

void CVistrelView::OnKeyDown(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  const bool ctrlAlone = event.GetModifiers() == wxMOD_CONTROL;
  // Ctrl+Backspace and Ctrl+Delete (the keypad's too): a word, or the selection.
  if (ctrlAlone && key == WXK_BACK) {
    DeleteWordLeft();
    return;
  }
  if (ctrlAlone && (key == WXK_DELETE || key == WXK_NUMPAD_DELETE)) {
    DeleteWordRight();
    return;
  }
  // Enter is a command of the control, not a character: its CR LF meets the typing limit here.
  const bool enter = (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !event.ControlDown() && !event.AltDown();
  if (enter && !GetReadOnly() && !Fits(2)) {
    wxBell();
    return;
  }
  event.Skip();
}

int CVistrelView::LineEndLengthAt(int pos) {
  return GetCharAt(pos) == '\r' && GetCharAt(pos + 1) == '\n' ? 2 : 1;
}

void CVistrelView::DeleteWordLeft() {
  // With a selection, the selection and nothing else, as Backspace deletes it.
  if (GetSelectionStart() != GetSelectionEnd()) {
    DeleteBack();
    return;
  }
  const int caret = GetCurrentPos();
  const int lineStart = PositionFromLine(LineFromPosition(caret));
  if (caret == lineStart) {
    // At a line's start, the one line end before it (CR LF, or a lone CR or LF).
    if (caret == 0) return;
    const int length = caret >= 2 && LineEndLengthAt(caret - 2) == 2 ? 2 : 1;
    DeleteRange(caret - length, length);
    return;
  }
  // Within the line, the control's word, which ends at the line's start: when only blanks (or
  // one word) stand before the caret, the control would go on through the line ends before them.
  if (WordStartPosition(caret, false) <= lineStart) {
    DeleteRange(lineStart, caret - lineStart);
    return;
  }
  DelWordLeft();
}

void CVistrelView::DeleteWordRight() {
  // With a selection, the selection and nothing else, as Delete deletes it.
  if (GetSelectionStart() != GetSelectionEnd()) {
    Clear();
    return;
  }
  const int caret = GetCurrentPos();
  if (caret == GetLineEndPosition(LineFromPosition(caret))) {
    // At a line's end, the one line end after it.
    if (caret < GetLength()) DeleteRange(caret, LineEndLengthAt(caret));
    return;
  }
  // Within the line the control's word and the blanks after it, which end at the line's end.
  DelWordRight();
}

void CVistrelView::OnChar(wxKeyEvent& event) {
  // The control takes a character when neither Ctrl nor Alt is held alone (both are AltGr), and
  // below 128 it takes the key code for it: a key that is no character (Insert, say) comes with
  // a key code above 127 and enters nothing.
  if (event.ControlDown() != event.AltDown()) {
    event.Skip();
    return;
  }
  int key = event.GetUnicodeKey();
  if (key <= 127) {
    key = event.GetKeyCode();
    if (key > 127) {
      event.Skip();
      return;
    }
  }
  // No key types a control byte but tab: Escape, or the DEL of a keypad key, is no text.
  if ((key < 0x20 && key != WXK_TAB) || key == WXK_DELETE) return;
  if (!GetReadOnly() && !Fits(ToGbk(wxString(wchar_t(key))).size())) {
    wxBell();
    return;
  }
  event.Skip();
}

void CVistrelView::OnLeftDown(wxMouseEvent& event) {
  // As in a plain edit view, a press inside the selection starts a new selection there instead
  // of dragging the selected text away, and Alt makes no rectangular selection.
  if (!event.ShiftDown() && GetSelectionStart() != GetSelectionEnd()) SetEmptySelection(GetCurrentPos());
  event.SetAltDown(false);
  event.Skip();
}

void CVistrelView::OnMouseWheel(wxMouseEvent& event) {
  // The wheel scrolls, with Ctrl as without: the type keeps its size, as in a plain edit view.
  event.SetControlDown(false);
  event.Skip();
}

void CVistrelView::OnRightDown(wxMouseEvent&) {
  // The caret and the selection stay where they are, for the menu's commands to act on.
  SetFocus();
  ShowContextMenu();
}

void CVistrelView::OnMiddleUp(wxMouseEvent& event) {
  // This desktop's middle click: the primary selection goes in where the mouse is.
  if (GetReadOnly()) return;
  std::optional<std::string> bytes = viewclip::TakePrimary();
  if (!bytes) return;
  GotoPos(PositionFromPoint(event.GetPosition()));
  InsertFromUser(std::move(*bytes));
}

// The control puts its selection on the primary selection as text whenever it sets one; the view
// then offers it in its place with its bytes beside the text, so that a middle click brings them
// back exactly, selected still or not. The control sets the selection when it changes and, as it
// was, when the mouse button that made it goes up.
void CVistrelView::OnUpdateUi(wxStyledTextEvent& event) {
  event.Skip();
  if (event.GetUpdated() & wxSTC_UPDATE_SELECTION) OfferSelection();
}

void CVistrelView::OnLeftUp(wxMouseEvent& event) {
  event.Skip();
  CallAfter([this] { OfferSelection(); });
}

void CVistrelView::OfferSelection() {
  if (GetSelectionStart() != GetSelectionEnd()) viewclip::PutPrimary(SelectedBytes());
}

void CVistrelView::OnDragOver(wxStyledTextEvent& event) {
  // Another program's text is copied, never moved: the view may take only part of it.
  if (event.GetDragResult() == wxDragMove) event.SetDragResult(wxDragCopy);
}

void CVistrelView::OnDrop(wxStyledTextEvent& event) {
  // Text dropped from another program, its line ends already CR LF: as much as fits beside the
  // text (a drop replaces nothing), copied.
  std::string bytes = ToGbk(event.GetString());
  bytes.resize(FittingLength(bytes, false));
  if (bytes.empty() || GetReadOnly()) {
    event.SetDragResult(wxDragNone);
    return;
  }
  event.SetString(FromGbk(bytes));
  event.SetDragResult(wxDragCopy);
}

bool CVistrelView::CanCutOrCopy() { return GetSelectionStart() != GetSelectionEnd(); }

bool CVistrelView::CanPasteText() {
  if (GetReadOnly() || !IsEnabled()) return false;
  // Asking the clipboard's owner takes a round trip through the event loop, which must not
  // happen inside an update of the menus: ask asynchronously and answer from the last reply.
  wxLongLong now = wxGetLocalTimeMillis();
  if (!m_bClipboardQueryPending && now - m_lastClipboardQuery > 500) {
    m_lastClipboardQuery = now;
    m_bClipboardQueryPending = wxTheClipboard->IsSupportedAsync(this);
  }
  return m_bClipboardHasText;
}

void CVistrelView::OnClipboardFormats(wxClipboardEvent& event) {
  m_bClipboardQueryPending = false;
  m_bClipboardHasText = event.SupportsFormat(wxDF_UNICODETEXT) || event.SupportsFormat(wxDF_TEXT);
}

void CVistrelView::OnContextMenu(wxContextMenuEvent&) { ShowContextMenu(); }

void CVistrelView::ShowContextMenu() {
  // The edit commands of the menu bar, so that they pass the frame like any other command.
  wxMenu menu;
  menu.Append(ID_EDIT_UNDO, wxString::FromUTF8("撤消(&U)"))->Enable(!GetReadOnly() && CanDoUndo());
  menu.AppendSeparator();
  menu.Append(ID_EDIT_CUT, wxString::FromUTF8("剪切(&T)"))->Enable(!GetReadOnly() && CanCutOrCopy());
  menu.Append(ID_EDIT_COPY, wxString::FromUTF8("复制(&C)"))->Enable(CanCutOrCopy());
  menu.Append(ID_EDIT_PASTE, wxString::FromUTF8("粘贴(&P)"))->Enable(CanPasteText());
  PopupMenu(&menu);
}

void CVistrelView::DoCut() {
  if (GetReadOnly() || !CanCutOrCopy()) return;
  // The selection goes only once its copy is on the clipboard.
  if (!viewclip::Put(SelectedBytes())) {
    wxBell();
    return;
  }
  Clear();  // the selection
}

void CVistrelView::DoCopy() {
  if (CanCutOrCopy()) viewclip::Put(SelectedBytes());
}

void CVistrelView::DoPaste() {
  std::optional<std::string> bytes = viewclip::Take();
  if (bytes) InsertFromUser(std::move(*bytes));
}

bool CVistrelView::CanDoUndo() { return m_nUndoableDepth == 0 && CanUndo(); }

void CVistrelView::DoUndo() {
  if (!CanDoUndo()) return;
  m_nUndoneStep = 0;
  Undo();
  // A step of the program's: the caret and selection as they were before it, not where the
  // control leaves them (at the end of the text it put back).
  const auto step = m_stepSelections.find(m_nUndoneStep);
  m_nUndoneStep = 0;
  if (step == m_stepSelections.end()) return;
  SetAnchor(step->second.anchor);
  SetCurrentPos(step->second.caret);
  EnsureCaretVisible();
}
