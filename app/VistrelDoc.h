#pragma once
// The document: a file is the view's text, byte for byte. The document keeps the path, the title
// and the modified flag; the text itself lives in the view.
#include <wx/string.h>

#include <functional>
#include <string>

class CMainFrame;
class CVistrelView;

class CVistrelDoc {
 public:
  // Largest file that opens; a longer one is refused.
  static constexpr size_t kMaxFileSize = 0xFFFFF;

  enum class LoadResult { Ok, TooBig, Failed };
  // Reads a document file: all of its bytes. Refuses files over kMaxFileSize.
  static LoadResult LoadFileBytes(const wxString& path, std::string& bytes);
  // Writes bytes as the whole content of the file path names (through a symbolic link), in
  // place; a file that cannot get the space for them keeps its old content.
  static bool SaveFileBytes(const wxString& path, const std::string& bytes);

  // Asks for a file name; empty when the user cancels. Tests replace it (the platform's file
  // dialog cannot be driven from tests).
  static std::function<wxString(bool forSave, const wxString& proposedName)> s_promptFileName;
  // The program's prompt: the platform's file dialog, "打开" or "保存为". Save as starts in the
  // document's folder, open in the folder of the last file chosen in one of these dialogs; each
  // falls back to the other folder, and with neither to the working folder.
  static wxString ShowFileDialog(bool forSave, const wxString& proposedName);

  CVistrelDoc(CMainFrame* frame, CVistrelView* view);

  bool OnNewDocument();
  bool OnOpenDocument(const wxString& path);  // shows its messages on failure
  bool OnSaveDocument(const wxString& path);  // shows its message on failure
  bool SaveModified();                        // the save prompt; false when the user cancels
  bool DoFileSave();                          // save, or save as for a document without path
  bool DoSave(const wxString& pathOrEmpty);   // empty: ask for the name (save as)

  const wxString& GetPathName() const { return m_strPathName; }
  void SetPathName(const wxString& path);
  const wxString& GetTitle() const { return m_strTitle; }
  void SetTitle(const wxString& title);
  bool IsModified() const { return m_bModified; }
  void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

 private:
  CMainFrame* m_pFrame;
  CVistrelView* m_pView;
  wxString m_strPathName;
  wxString m_strTitle;
  bool m_bModified = false;
};
