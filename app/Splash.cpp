#include "app/Splash.h"

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include "ids/Resource.h"

CSplashWnd* CSplashWnd::c_pSplashWnd = nullptr;
bool CSplashWnd::c_bShowSplashWnd = false;

CSplashWnd::CSplashWnd() : m_timer(this, 1) {}

CSplashWnd::~CSplashWnd() {
  m_timer.Stop();
  if (c_pSplashWnd == this) c_pSplashWnd = nullptr;
}

void CSplashWnd::EnableSplashScreen(bool enable) { c_bShowSplashWnd = enable; }

void CSplashWnd::ShowSplashScreen(wxWindow* owner) {
  if (!c_bShowSplashWnd || c_pSplashWnd) return;
  c_pSplashWnd = new CSplashWnd;
  if (!c_pSplashWnd->Create(owner)) {
    delete c_pSplashWnd;  // the destructor clears c_pSplashWnd
    return;
  }
  // On screen before the caller goes on: the window is mapped and painted through the toolkit's
  // queue, so let it run until the first paint has happened (half a second at most).
  for (int i = 0; i < 50 && c_pSplashWnd && !c_pSplashWnd->m_bPainted; ++i) {
    wxTheApp->Yield(true);
    if (c_pSplashWnd && !c_pSplashWnd->m_bPainted) wxMilliSleep(10);
  }
  // The toolkit finishes the frame it painted on its next turn.
  for (int i = 0; i < 5 && c_pSplashWnd; ++i) {
    wxMilliSleep(10);
    wxTheApp->Yield(true);
  }
}

wxBitmap CSplashWnd::MakePicture() {
  // 240 x 180: a dusk sky over a tripod and the program's name.
  wxBitmap bmp(240, 180, 24);
  if (!bmp.IsOk()) return bmp;
  wxMemoryDC dc(bmp);
  dc.GradientFillLinear(wxRect(0, 0, 240, 180), wxColour(18, 52, 96), wxColour(120, 170, 210), wxSOUTH);
  dc.SetPen(wxPen(wxColour(40, 40, 40), 3));
  dc.DrawLine(120, 70, 92, 150);
  dc.DrawLine(120, 70, 148, 150);
  dc.DrawLine(120, 70, 120, 152);
  dc.SetBrush(wxBrush(wxColour(230, 190, 40)));
  dc.SetPen(wxPen(wxColour(40, 40, 40), 1));
  dc.DrawRoundedRectangle(104, 44, 32, 26, 4);
  dc.DrawCircle(120, 57, 6);
  dc.SetTextForeground(*wxWHITE);
  dc.SetFont(wxFontInfo(13).Bold());
  wxString name = wxString::FromUTF8("Tavora全站仪传输软件");
  wxSize ext = dc.GetTextExtent(name);
  dc.DrawText(name, (240 - ext.x) / 2, 12);
  dc.SelectObject(wxNullBitmap);
  return bmp;
}

bool CSplashWnd::Create(wxWindow* owner) {
  m_bitmap = MakePicture();
  if (!m_bitmap.IsOk()) return false;
  m_pOwner = owner;
  if (!wxFrame::Create(owner, wxID_ANY, wxString(), wxPoint(0, 0),
                       wxSize(m_bitmap.GetWidth(), m_bitmap.GetHeight()),
                       wxBORDER_NONE | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP))
    return false;
  SetClientSize(m_bitmap.GetWidth(), m_bitmap.GetHeight());
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &CSplashWnd::OnPaint, this);
  Bind(wxEVT_TIMER, &CSplashWnd::OnTimer, this, 1);
  // The owner is still hidden: centre on the screen.
  CentreOnScreen();
  m_timer.Start(kTimerMs);
  Show();
  // Without a window manager the toolkit maps the window at its natural size: size it again.
  SetSize(m_bitmap.GetWidth(), m_bitmap.GetHeight());
  CentreOnScreen();
  return true;
}

void CSplashWnd::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.DrawBitmap(m_bitmap, 0, 0);
  m_bPainted = true;
}

void CSplashWnd::OnTimer(wxTimerEvent&) { HideSplashScreen(); }

void CSplashWnd::HideSplashScreen() {
  m_timer.Stop();
  wxWindow* owner = m_pOwner;
  if (c_pSplashWnd == this) c_pSplashWnd = nullptr;
  Hide();
  Destroy();
  if (owner) {
    owner->Refresh();
    owner->Update();
  }
}

bool CSplashWnd::PreTranslateAppMessage(wxEvent& event) {
  if (!c_pSplashWnd) return false;
  wxEventType type = event.GetEventType();
  if (type == wxEVT_CHAR_HOOK || type == wxEVT_KEY_DOWN || type == wxEVT_LEFT_DOWN ||
      type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN) {
    c_pSplashWnd->HideSplashScreen();
    return true;
  }
  return false;
}
