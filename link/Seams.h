#pragma once
// The narrow seams the transfer runs are written against, so that they run headless in tests:
// the work area (the text view), the prompter (message boxes that block the calling worker) and
// the port. The application binds the real view and message box; tests bind a buffer and a
// scripted prompter.
// (The namespace is vlink: "link" is taken by the POSIX function link().)
#include <string>

namespace vlink {

class IPrompter {
 public:
  virtual ~IPrompter() = default;
  // Shows text (UTF-8) and returns when the user has closed the box.
  virtual void Message(const std::string& utf8) = 0;
};

class IWorkArea {
 public:
  virtual ~IWorkArea() = default;
  virtual std::string GetText() = 0;                     // GBK bytes
  virtual void SetText(const std::string& gbk) = 0;       // replaces all (a system change)
  virtual void AppendText(const std::string& gbk) = 0;    // adds a tail (a system change)
  virtual void Enable(bool enable) = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  virtual void CaretToEnd() = 0;
};

}  // namespace vlink
