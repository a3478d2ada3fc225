#include "app/PrintCopy.h"

#include <algorithm>
#include <string>

#include "app/VistrelView.h"

namespace {

// The start of the character that holds byte `at` of UTF-8 text.
size_t CharStart(std::string_view text, size_t at) {
  while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

// The least piece laid out for a cut: enough for a few characters, whatever their size.
constexpr size_t kLeastPiece = 256;

// The end of the line end that begins at `at` (CR LF, a lone CR or a lone LF).
size_t PastLineEnd(std::string_view text, size_t at) {
  if (at < text.size() && text[at] == '\r') ++at;
  if (at < text.size() && text[at] == '\n') ++at;
  return at;
}

}  // namespace

CPrintCopy::CPrintCopy(CVistrelView& view) {
  auto* text = new wxStyledTextCtrl();
  text->Hide();
  text->Create(&view, wxID_ANY);
  // Its notifications (changes, save point) would reach the view as the view's own.
  text->SetExtraStyle(text->GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
  text->SetModEventMask(0);
  text->SetUndoCollection(false);
  CVistrelView::ApplyLook(*text);
  // Printing wraps by the print wrap mode; wrapped on screen, the hidden control would only lay
  // its text out again and again at idle time, at the width of a control that never shows. (The
  // screen's wrap mode adds word ends where the style changes; the text has one style.)
  text->SetWrapMode(wxSTC_WRAP_NONE);
  text->SetPrintWrapMode(view.GetPrintWrapMode());
  text->SetPrintMagnification(view.GetPrintMagnification());
  text->SetPrintColourMode(view.GetPrintColourMode());
  m_pText = text;
}

CPrintCopy::~CPrintCopy() {
  if (m_pText) m_pText->Destroy();
}

void CPrintCopy::SetRaw(std::string_view bytes) {
  if (!m_pText) return;
  m_pText->ClearAll();
  if (!bytes.empty()) m_pText->AddTextRaw(bytes.data(), static_cast<int>(bytes.size()));
}

void CPrintCopy::CopyCut(CVistrelView& view, const std::function<int()>& cutEnd) {
  const std::string_view text(view.GetCharacterPointer(), static_cast<size_t>(view.GetLength()));
  std::string copy;
  copy.reserve(text.size() + text.size() / 256);
  // The piece of a long line laid out for a cut: twice what the last cut took, which usually holds
  // the next one; doubled when it does not. So each byte is laid out a few times at most.
  size_t piece = 2 * kLongLine;
  bool cutting = true;
  for (size_t lineStart = 0; lineStart < text.size();) {
    const size_t lineEnd = std::min(text.find_first_of("\r\n", lineStart), text.size());
    size_t at = lineStart;
    while (cutting && lineEnd - at > static_cast<size_t>(kLongLine)) {
      const size_t length = CharStart(text, at + std::min(piece, lineEnd - at)) - at;
      SetRaw(text.substr(at, length));
      const int end = cutEnd();
      if (end <= 0) {
        cutting = false;  // the page takes no line: nothing to cut for
      } else if (static_cast<size_t>(end) < length) {
        copy.append(text.substr(at, end)).append("\r\n");
        at += end;
        piece = std::max(2 * static_cast<size_t>(end), kLeastPiece);
      } else if (at + length == lineEnd) {
        break;  // the rest of the line is no more than a cut
      } else {
        piece = 2 * length;
      }
    }
    const size_t next = PastLineEnd(text, lineEnd);
    copy.append(text.substr(at, next - at));
    lineStart = next;
  }
  SetRaw(copy);
}
