#include "app/ViewClipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/textbuf.h>

#include <cstring>

#include "platform/ui/GbkText.h"

namespace viewclip {

namespace {

// The view's own bytes travel under this format, beside the text for other programs.
const wxDataFormat& WorkTextFormat() {
  static const wxDataFormat format("application/x-vistrel-work-text");
  return format;
}

// What the view copied, as the clipboard offers it: its bytes, and text (UTF-8) for other
// programs. (The toolkit's composite of a text object adds a NUL to the text it hands out.)
class WorkTextData : public wxDataObject {
 public:
  explicit WorkTextData(std::string gbk)
      : m_gbk(std::move(gbk)),
        // Other programs get what the view always gave them: this desktop's line ends.
        m_utf8(wxTextBuffer::Translate(platform::FromGbk(m_gbk), wxTextBuffer::typeDefault).utf8_string()) {}

  wxDataFormat GetPreferredFormat(Direction) const override { return WorkTextFormat(); }
  size_t GetFormatCount(Direction dir) const override { return dir == Get ? 3 : 0; }
  void GetAllFormats(wxDataFormat* formats, Direction dir) const override {
    if (dir != Get) return;
    formats[0] = WorkTextFormat();
    formats[1] = wxDataFormat(wxDF_UNICODETEXT);
    formats[2] = wxDataFormat(wxDF_TEXT);
  }
  size_t GetDataSize(const wxDataFormat& format) const override { return Of(format).size(); }
  bool GetDataHere(const wxDataFormat& format, void* buf) const override {
    const std::string& data = Of(format);
    std::memcpy(buf, data.data(), data.size());
    return true;
  }

 private:
  const std::string& Of(const wxDataFormat& format) const { return format == WorkTextFormat() ? m_gbk : m_utf8; }

  std::string m_gbk;
  std::string m_utf8;
};

// Another program's text as work text: each line end as Enter types it, CR LF.
std::string FromOtherProgram(const wxString& text) {
  return platform::ToGbk(wxTextBuffer::Translate(text, wxTextFileType_Dos));
}

// The text on the clipboard or, with primary, on the primary selection.
std::optional<wxString> ReadText(bool primary) {
  std::optional<wxString> text;
  wxTheClipboard->UsePrimarySelection(primary);
  if (wxTheClipboard->Open()) {
    wxTextDataObject data;
    if (wxTheClipboard->GetData(data)) text = data.GetText();
    wxTheClipboard->Close();
  }
  wxTheClipboard->UsePrimarySelection(false);
  return text;
}

}  // namespace

bool Put(const std::string& gbk) {
  wxTheClipboard->UsePrimarySelection(false);
  wxClipboardLocker locker;
  if (!locker) return false;
  return wxTheClipboard->SetData(new WorkTextData(gbk));
}

std::optional<std::string> Take() {
  wxTheClipboard->UsePrimarySelection(false);
  {
    wxClipboardLocker locker;
    if (!locker) return std::nullopt;
    if (wxTheClipboard->IsSupported(WorkTextFormat())) {
      wxCustomDataObject exact(WorkTextFormat());
      if (wxTheClipboard->GetData(exact)) {
        const char* bytes = static_cast<const char*>(exact.GetData());
        return bytes ? std::string(bytes, exact.GetSize()) : std::string();
      }
    }
  }
  std::optional<wxString> text = ReadText(false);
  if (!text) return std::nullopt;
  return FromOtherProgram(*text);
}

std::optional<std::string> TakePrimary(const std::string& viewSelection) {
  std::optional<wxString> text = ReadText(true);
  if (!text) return std::nullopt;
  // The control puts its selection there as it stands, line ends and all.
  if (!viewSelection.empty() && *text == platform::FromGbk(viewSelection)) return viewSelection;
  return FromOtherProgram(*text);
}

}  // namespace viewclip
