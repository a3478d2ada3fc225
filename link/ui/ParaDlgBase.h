#pragma once
// What the two parameter dialogs (CComParaDlg, CUSBParaDlg) share: the receive time-out and row
// delay entries with their members, the data exchange between them, how a record's values are
// shown in them and how OK stores them back, each corrected to its range.
#include <wx/dialog.h>
#include <wx/string.h>

#include <cstdint>

class wxTextCtrl;

class CParaDlgBase : public wxDialog {
 public:
  wxString m_strReceiveTimeOut;  // edit 1024: receive time-out in whole seconds
  wxString m_strRowDelay;        // edit 1025: row delay in ms

 protected:
  CParaDlgBase(wxWindow* parent, int id, const char* titleUtf8);

  // Puts the members into the edits (toWindow) or reads them back.
  void DoDataExchange(bool toWindow);
  // A record's receive time-out (ms, shown in whole seconds) and row delay (ms) into the members
  // and the edits.
  void ShowTimingEntries(int receiveTimeOutMs, int rowDelayMs);
  // The members, as read back, into a record's fields: first the time-out, then the row delay,
  // each replaced by its default after its message when out of range. A run may be reading the
  // fields meanwhile: each is stored atomically.
  void StoreTimingEntries(int32_t& receiveTimeOutMs, int32_t& rowDelayMs);

  wxTextCtrl* m_editReceiveTimeOut = nullptr;
  wxTextCtrl* m_editRowDelay = nullptr;
};
