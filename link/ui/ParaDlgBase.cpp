/*
 * Two wxString members mirror the two timing edits through DoDataExchange. ShowTimingEntries turns
 * a record's milliseconds into entry text. StoreTimingEntries parses the text back, replaces an
 * out-of-range value with its default after a message, and writes each field.
 */
#include "link/ui/ParaDlgBase.h"

#include <wx/textctrl.h>

#include "link/LinkSettings.h"
#include "platform/ui/MsgBox.h"

CParaDlgBase::CParaDlgBase(wxWindow* parent, int id, const char* titleUtf8)
    : wxDialog(parent, id, wxString::FromUTF8(titleUtf8)) {}

void CParaDlgBase::DoDataExchange(bool toWindow) {
  if (toWindow) {
    // ChangeValue sets the text without raising a text-changed event.
    m_editReceiveTimeOut->ChangeValue(m_strReceiveTimeOut);
    m_editRowDelay->ChangeValue(m_strRowDelay);
  } else {
    m_strReceiveTimeOut = m_editReceiveTimeOut->GetValue();
    m_strRowDelay = m_editRowDelay->GetValue();
  }
}

void CParaDlgBase::ShowTimingEntries(int receiveTimeOutMs, int rowDelayMs) {
  // Integer division drops the part below a whole second. For example, 10500 ms shows as "10", and
  // OK then stores 10000.
  m_strReceiveTimeOut = EntryText(receiveTimeOutMs / 1000);
  m_strRowDelay = EntryText(rowDelayMs);
  DoDataExchange(true);
}

void CParaDlgBase::StoreTimingEntries(int32_t& receiveTimeOutMs, int32_t& rowDelayMs) {
  bool corrected = false;
  int seconds = TimeOutSecondsFromEntry(m_strReceiveTimeOut.utf8_string(), &corrected);
  if (corrected) platform::MsgBox(kTimeOutRangeMessage, wxOK, this);
  SetSetting(receiveTimeOutMs, seconds * 1000);

  int rowDelay = RowDelayFromEntry(m_strRowDelay.utf8_string(), &corrected);
  if (corrected) platform::MsgBox(kRowDelayRangeMessage, wxOK, this);
  SetSetting(rowDelayMs, rowDelay);
}
