#pragma once
// The print preview window: the platform's preview frame with a one/two-page switch in its bar.
#include <wx/prntbase.h>

#include <functional>

class CEditPreview;
class wxButton;

class CPreviewFrame : public wxPreviewFrame {
 public:
  CPreviewFrame(CEditPreview* preview, wxWindow* parent, const wxString& title);

  // Called with the new page count each time the user switches.
  void SetPagesChangedHandler(std::function<void(int)> handler) { m_onPagesChanged = std::move(handler); }

  void CreateControlBar() override;
  // Shown, the preview also takes the keyboard.
  bool Show(bool show = true) override;

 private:
  void OnPages(wxCommandEvent& event);
  void OnUpdatePages(wxUpdateUIEvent& event);
  void ShowPagesLabel();

  CEditPreview* m_pPreview;
  wxButton* m_btnPages = nullptr;
  std::function<void(int)> m_onPagesChanged;
};
