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

// How the text other programs read ends its lines: with this desktop's line ends (a copy), or as
// they stand in the view (its selection, as the control has always offered it).
enum class LineEnds { Desktop, AsTheyStand };

// Work text as the clipboard offers it: its bytes, and text (UTF-8) for other programs, made only
// when another program asks for it. (The toolkit's composite of a text object adds a NUL to the
// text it hands out.)
class WorkTextData : public wxDataObject {
 public:
  WorkTextData(std::string gbk, LineEnds ends) : m_gbk(std::move(gbk)), m_ends(ends) {}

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
  const std::string& Of(const wxDataFormat& format) const {
    if (format == WorkTextFormat()) return m_gbk;
    if (!m_utf8) {
      const wxString text = platform::FromGbk(m_gbk);
      m_utf8 = (m_ends == LineEnds::Desktop ? wxTextBuffer::Translate(text, wxTextBuffer::typeDefault) : text)
                   .utf8_string();
    }
    return *m_utf8;
  }

  std::string m_gbk;
  LineEnds m_ends;
  mutable std::optional<std::string> m_utf8;
};

// The clipboard, or the primary selection, opened for the calls within its scope. It is not had
// while some other part of the program holds it open (the toolkit's locker would take that over
// and close it).
class Opened {
 public:
  explicit Opened(bool primary) {
    wxTheClipboard->UsePrimarySelection(primary);
    m_open = !wxTheClipboard->IsOpened() && wxTheClipboard->Open();
  }
  ~Opened() {
    if (m_open) wxTheClipboard->Close();
    wxTheClipboard->UsePrimarySelection(false);
  }
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  explicit operator bool() const { return m_open; }

 private:
  bool m_open = false;
};

bool Offer(bool primary, const std::string& gbk, LineEnds ends) {
  Opened clipboard(primary);
  if (!clipboard) return false;
  return wxTheClipboard->SetData(new WorkTextData(gbk, ends));
}

// Another program's text as work text: each line end as Enter types it, CR LF.
std::string FromOtherProgram(const wxString& text) {
  return platform::ToGbk(wxTextBuffer::Translate(text, wxTextFileType_Dos));
}

// The view's own bytes when they are there, else another program's text.
std::optional<std::string> TakeFrom(bool primary) {
  Opened clipboard(primary);
  if (!clipboard) return std::nullopt;
  // (Asking for a format first would ask its owner twice: the toolkit asks before it fetches.)
  wxCustomDataObject exact(WorkTextFormat());
  if (wxTheClipboard->GetData(exact)) {
    const char* bytes = static_cast<const char*>(exact.GetData());
    return bytes ? std::string(bytes, exact.GetSize()) : std::string();
  }
  wxTextDataObject text;
  if (!wxTheClipboard->GetData(text)) return std::nullopt;
  return FromOtherProgram(text.GetText());
}

}  // namespace

bool Put(const std::string& gbk) { return Offer(false, gbk, LineEnds::Desktop); }

bool PutPrimary(const std::string& gbk) { return Offer(true, gbk, LineEnds::AsTheyStand); }

std::optional<std::string> Take() { return TakeFrom(false); }

std::optional<std::string> TakePrimary() { return TakeFrom(true); }

}  // namespace viewclip
