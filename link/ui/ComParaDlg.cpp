/*
 * Builds the COM parameter dialog from radio groups and the two shared timing entries, then moves
 * the settings record both ways. OnInitDialog selects, in each group, the button matching a field
 * of g_ComSetting and shows the timings. OnOK writes back the checked choice of each group, stores
 * the corrected timings, saves the record and closes. Each group also has a hidden button that
 * stands for no choice. A stored value that matches no button selects that hidden button, and OnOK
 * then leaves the field as it was, because none of the group's visible buttons is checked.
 */
#include "link/ui/ComParaDlg.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <vector>

#include "ids/Resource.h"
#include "link/LinkSettings.h"
#include "link/ui/ParaDlgKit.h"

namespace {

// Button i of a group gets the id firstId + i, so the code later reaches button i as IDC_COM1 + i,
// IDC_BAUD_1200 + i and so on; each group's ids must be consecutive.
struct RadioGroup {
  const char* caption;
  int firstId;
  std::vector<const char*> labels;
  int columns;
};

// Index i matches the button IDC_BAUD_1200 + i, both when selecting and when storing, so this
// order must follow the labels of the baud group.
const int kBaudRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

// GTK cannot show a radio group with nothing selected; each group has one more, hidden, button
// that stands for "no choice". Its id is the group's first id plus this offset.
constexpr int kNoChoiceOffset = 100;

}  // namespace

CComParaDlg::CComParaDlg(wxWindow* parent)
    : CParaDlgBase(parent, IDD_COM_PARA, "COM通讯参数设置") {
  auto* top = new wxBoxSizer(wxVERTICAL);

  // Each group has its own static box as parent, and its first button carries wxRB_GROUP, so each
  // group's buttons exclude only one another. The hidden button is made last without a style, so
  // it joins the same group.
  auto addGroup = [this](const RadioGroup& g) {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, wxString::FromUTF8(g.caption));
    auto* grid = new wxGridSizer(g.columns, wxSize(12, 4));
    for (size_t i = 0; i < g.labels.size(); ++i) {
      auto* radio = new wxRadioButton(box->GetStaticBox(), g.firstId + static_cast<int>(i),
                                      wxString::FromUTF8(g.labels[i]), wxDefaultPosition,
                                      wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
      grid->Add(radio, 0, wxALIGN_CENTER_VERTICAL);
    }
    // Radio() finds this button by its id alone, so no other control of the dialog may use firstId
    // + 100.
    auto* none = new wxRadioButton(box->GetStaticBox(), g.firstId + kNoChoiceOffset, "");
    none->Hide();
    box->Add(grid, 0, wxALL, 4);
    return box;
  };

  // The protocol group, with the two entries to its right.
  auto* upper = new wxBoxSizer(wxHORIZONTAL);
  upper->Add(addGroup({"协议", IDC_PROTOCOL_NONE, {"None", "Ack/Nak"}, 1}), 0, wxEXPAND);
  wxSizer* entries = CreateTimingEntries(this, &m_editReceiveTimeOut, &m_editRowDelay);
  upper->AddStretchSpacer();
  upper->Add(entries, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 16);
  upper->AddStretchSpacer();
  top->Add(upper, 0, wxEXPAND | wxALL, 8);

  top->Add(addGroup({"通讯口", IDC_COM1, {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6"}, 6}),
           0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
  top->Add(addGroup({"波特率",
                     IDC_BAUD_1200,
                     {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"},
                     4}),
           0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);

  auto* lower = new wxBoxSizer(wxHORIZONTAL);
  lower->Add(addGroup({"数据位", IDC_DATABIT_7, {"7", "8"}, 2}), 1, wxEXPAND | wxRIGHT, 8);
  lower->Add(addGroup({"停止位", IDC_STOPBIT_1, {"1", "2"}, 2}), 1, wxEXPAND | wxRIGHT, 8);
  lower->Add(addGroup({"校验", IDC_PARITY_NONE, {"无", "奇", "偶"}, 3}), 1, wxEXPAND);
  top->Add(lower, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);

  top->Add(CreateOkCancel(this, 24), 0, wxALIGN_CENTER | wxALL, 8);

  SetSizerAndFit(top);
  CentreOnScreen();

  Bind(wxEVT_INIT_DIALOG, &CComParaDlg::OnInitDialog, this);
  Bind(wxEVT_BUTTON, &CComParaDlg::OnOK, this, wxID_OK);
}

wxRadioButton* CComParaDlg::Radio(int id) const {
  return dynamic_cast<wxRadioButton*>(FindWindow(id));
}

// Checking a radio button unchecks the rest of its group. An id of 0 checks the hidden button,
// which leaves every visible button of the group unchecked.
void CComParaDlg::SelectInGroup(int groupFirst, int id) {
  Radio(id != 0 ? id : groupFirst + kNoChoiceOffset)->SetValue(true);
}

void CComParaDlg::OnInitDialog(wxInitDialogEvent&) {
  DoDataExchange(true);

  const COM_SETTING& s = g_ComSetting;
  // Any nonzero Protol selects Ack/Nak.
  SelectInGroup(IDC_PROTOCOL_NONE, s.Protol == 0 ? IDC_PROTOCOL_NONE : IDC_PROTOCOL_ACKNAK);

  // Only the fourth character of the port name is read. For example, "COM3" gives '3', which
  // selects IDC_COM1 + 2. A character outside '1' to '6' selects no port.
  char port = s.COMPort[3];
  SelectInGroup(IDC_COM1, port >= '1' && port <= '6' ? IDC_COM1 + (port - '1') : 0);

  // A rate that is not in the table leaves baudId at 0, so no rate is shown. For example, 9600
  // matches index 3 and selects IDC_BAUD_1200 + 3.
  int baudId = 0;
  for (int i = 0; i < 8; ++i) {
    if (s.Baudrate == kBaudRates[i]) baudId = IDC_BAUD_1200 + i;
  }
  SelectInGroup(IDC_BAUD_1200, baudId);

  SelectInGroup(IDC_DATABIT_7, s.DataBit == 7 ? IDC_DATABIT_7 : s.DataBit == 8 ? IDC_DATABIT_8 : 0);
  // StopBit stores 0 for one stop bit and 1 for two. CheckBit 0, 1 and 2 select none, odd and
  // even.
  SelectInGroup(IDC_STOPBIT_1, s.StopBit == 0 ? IDC_STOPBIT_1 : s.StopBit == 1 ? IDC_STOPBIT_2 : 0);
  SelectInGroup(IDC_PARITY_NONE, s.CheckBit >= 0 && s.CheckBit <= 2 ? IDC_PARITY_NONE + s.CheckBit : 0);

  ShowTimingEntries(s.ReceiveTimeOut, s.RowDelay);
}

void CComParaDlg::OnOK(wxCommandEvent&) {
  // The edits must be read into the members first, because StoreTimingEntries parses the members
  // and not the edits.
  DoDataExchange(false);

  // A run may be reading the record meanwhile: each field is stored atomically.
  COM_SETTING& s = g_ComSetting;
  // Only the checked button of a group writes its field. When the hidden button is checked, the
  // field keeps its old value.
  if (Radio(IDC_PROTOCOL_NONE)->GetValue()) SetSetting(s.Protol, 0);
  if (Radio(IDC_PROTOCOL_ACKNAK)->GetValue()) SetSetting(s.Protol, 1);
  for (int i = 0; i < 6; ++i) {
    // Only the digit changes; the rest of the name stays as it was.
    if (Radio(IDC_COM1 + i)->GetValue()) SetSetting(s.COMPort[3], static_cast<char>('1' + i));
  }
  for (int i = 0; i < 8; ++i) {
    if (Radio(IDC_BAUD_1200 + i)->GetValue()) SetSetting(s.Baudrate, kBaudRates[i]);
  }
  if (Radio(IDC_DATABIT_7)->GetValue()) SetSetting(s.DataBit, 7);
  if (Radio(IDC_DATABIT_8)->GetValue()) SetSetting(s.DataBit, 8);
  if (Radio(IDC_STOPBIT_1)->GetValue()) SetSetting(s.StopBit, 0);
  if (Radio(IDC_STOPBIT_2)->GetValue()) SetSetting(s.StopBit, 1);
  for (int i = 0; i < 3; ++i) {
    if (Radio(IDC_PARITY_NONE + i)->GetValue()) SetSetting(s.CheckBit, static_cast<int8_t>(i));
  }

  StoreTimingEntries(s.ReceiveTimeOut, s.RowDelay);

  // The record is saved only after every field has been set, so the saved record holds the
  // dialog's values.
  SaveComSetting();
  // The usual OK processing: validate, take the data, close with OK.
  AcceptAndClose();
}
