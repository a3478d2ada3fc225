/*
 * Declares the about dialog; its constructor builds and centres it.
 */
#pragma once
#include <wx/dialog.h>

// The about box.
class CAboutDlg : public wxDialog {
 public:
  explicit CAboutDlg(wxWindow* parent);

 private:
  wxDECLARE_CLASS(CAboutDlg);
};
