// The conversion commands: each reads the view's text, converts it (formats/) and applies the
// result: the working text, the view, then the message. The converters build their whole result
// first and put it into the view once: the UI thread shows nothing in between anyway, and one
// replacement keeps a large conversion linear.
#include "app/VistrelApp.h"

#include "app/CoordCorrectDlg.h"
#include "app/VistrelView.h"
#include "formats/DxfWriter.h"
#include "formats/MeasureData.h"
#include "formats/Vxr100Convert.h"
#include "formats/Vxr200Records.h"

void CVistrelApp::OnConvertVxr100Coord() {
  std::string text;
  GetViewText(text);
  ApplyConversion(formats::ConvertVxr100Coords(text));
}

void CVistrelApp::OnConvertPcode() {
  std::string text;
  GetViewText(text);
  ApplyConversion(formats::ConvertRawCodes(text, m_pCodeTable, m_nCodeCount));
}

void CVistrelApp::OnConvertToVxr100() {
  std::string text;
  GetViewText(text);
  const formats::ConversionResult result = formats::ConvertToVxr100(text);
  ApplyConversion(result);
  // The frames are drawn at once, not at the next idle time.
  CVistrelView* view = GetView();
  if (view && result.view) view->Update();
}

void CVistrelApp::OnConvertVxr200Coord() {
  std::string text;
  GetViewText(text);
  ApplyConversion(formats::ConvertVxr200Coord(text));
}

void CVistrelApp::OnConvertVxr200Angle() {
  std::string text;
  GetViewText(text);
  ApplyConversion(formats::ConvertVxr200Angle(text));
}

void CVistrelApp::OnConvertDxf() {
  std::string text;
  GetViewText(text);
  SetData(text);
  ApplyConversion(formats::ConvertListToDxf(text, m_pCoordTable, m_nCoordCount));
}

void CVistrelApp::OnConvertMeasure() {
  std::string text;
  GetViewText(text);
  ApplyConversion(formats::ConvertMeasureData(text));
}

// The prism-constant correction asks for the two constants first; its OK converts the view.
void CVistrelApp::OnCoordCorrect() {
  CCoordCorrectDlg dlg(nullptr);
  dlg.ShowModal();
}
