#pragma once
// The splash window shown while the main window is created. It goes at its first timer tick or
// at the user's first key or mouse press, which it takes for itself.
#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/timer.h>

class CSplashWnd : public wxFrame {
 public:
  static constexpr int kTimerMs = 750;

  static void EnableSplashScreen(bool enable);
  static void ShowSplashScreen(wxWindow* owner);
  static bool PreTranslateAppMessage(wxEvent& event);
  static CSplashWnd* Current() { return c_pSplashWnd; }
  static bool IsEnabled() { return c_bShowSplashWnd; }

  void HideSplashScreen();
  // For tests that need the window to stay until a key or click arrives.
  void StopTimer() { m_timer.Stop(); }

  ~CSplashWnd() override;

 private:
  CSplashWnd();
  bool Create(wxWindow* owner);
  static wxBitmap MakePicture();
  void OnPaint(wxPaintEvent&);
  void OnTimer(wxTimerEvent&);

  wxBitmap m_bitmap;
  wxTimer m_timer;
  wxWindow* m_pOwner = nullptr;
  bool m_bPainted = false;

  static CSplashWnd* c_pSplashWnd;
  static bool c_bShowSplashWnd;
};
