#pragma once
// The text as it is printed: a hidden copy of the view's text, laid out as the view lays it out,
// in which each very long line is cut into lines of a few printed lines each.
//
// The text control lays out (measures) a whole line each time it lays out any part of it, and the
// pages are laid out and drawn from inside the lines they begin in: a line of a megabyte cost its
// whole length for every page. Cut where it wraps on the page anyway, it prints the same printed
// lines, and each page costs about what it holds. The pages are laid out and drawn on the copy
// alone, so every word prints once even where a cut fell elsewhere than the uncut line wraps.
#include <wx/stc/stc.h>
#include <wx/weakref.h>

#include <functional>
#include <string_view>

class CVistrelView;

class CPrintCopy {
 public:
  // Lines longer than this many bytes are cut, into lines of this many printed lines (the last
  // may have fewer). Few: a page that begins inside such a line lays it out whole a few times to
  // find how many of its printed lines come before the page.
  static constexpr int kLongLine = 2048;
  static constexpr int kCutLines = 16;

  // A hidden control under the view, with its look and print settings; it never shows, keeps no
  // undo and tells nothing of its changes to the view.
  explicit CPrintCopy(CVistrelView& view);
  ~CPrintCopy();
  CPrintCopy(const CPrintCopy&) = delete;
  CPrintCopy& operator=(const CPrintCopy&) = delete;

  // Null once the view (and the copy with it) has gone.
  wxStyledTextCtrl* Text() { return m_pText.get(); }

  // Makes bytes (the control's own UTF-8) the control's whole text.
  void SetRaw(std::string_view bytes);

  // Makes the view's text the control's text, each line longer than kLongLine cut (a CR LF put
  // in) before a printed line, every kCutLines printed lines. cutEnd is called with a piece of
  // such a line, from one of its printed lines on, as the control's only text; it tells where in
  // it the first kCutLines printed lines end, the piece's length when it holds no more, or 0 when
  // the page takes no line (nothing is cut then).
  void CopyCut(CVistrelView& view, const std::function<int()>& cutEnd);

 private:
  wxWeakRef<wxStyledTextCtrl> m_pText;
};
