// The work area as the commands reach it: the view's text, the working text (m_strData), and the
// list and frame members that read and build their texts (the text work itself is in formats/).
#include "app/VistrelApp.h"

#include <mutex>

#include "app/MainFrm.h"
#include "app/VistrelDoc.h"
#include "app/VistrelView.h"
#include "formats/Lists.h"
#include "formats/Vxr100.h"
#include "platform/ui/MsgBox.h"

CVistrelView* CVistrelApp::GetView() { return m_pMainFrame ? m_pMainFrame->GetActiveView() : nullptr; }

bool CVistrelApp::GetViewText(std::string& text) {
  CVistrelView* view = GetView();
  text = view ? view->GetText() : std::string();
  return true;
}

void CVistrelApp::SetData(std::string text) {
  std::lock_guard<std::mutex> lock(m_dataMutex);
  m_strData = std::move(text);
  ++m_nDataWrites;  // a run's log sees that the working text is no longer its own
}

void CVistrelApp::ApplyConversion(const formats::ConversionResult& result) {
  // The working text, the view (once, at the end), then the message.
  if (result.data) SetData(*result.data);
  if (result.view) SetViewText(*result.view);
  if (!result.message.empty()) platform::MsgBox(result.message);
}

void CVistrelApp::PutWorkText(std::string text) {
  SetData(text);
  SetViewText(std::move(text));
}

bool CVistrelApp::SetViewText(std::string text) {
  // A command's result (a conversion, a list written back) replaces the user's text: the
  // document counts as changed, so that new, open and exit ask before it is lost, and one undo
  // brings the text back as it was before the command.
  if (CVistrelView* view = GetView()) view->SetTextUndoably(text);
  MarkDocumentModified();
  return true;
}

void CVistrelApp::MarkDocumentModified() {
  if (CVistrelDoc* doc = m_pMainFrame ? m_pMainFrame->GetActiveDocument() : nullptr) doc->SetModifiedFlag(true);
}

namespace {

void ShowMessage(const formats::Result& r) {
  if (!r.message.empty()) platform::MsgBox(r.message);
}

}  // namespace

int CVistrelApp::CountCoordLines(const char* text) { return text ? formats::CountCoordLines(text) : 0; }

int CVistrelApp::CountCodeLines(const char* text) { return text ? formats::CountCodeLines(text) : 0; }

int CVistrelApp::CountRawCodeItems(const char* text) { return text ? formats::CountRawCodeItems(text) : 0; }

bool CVistrelApp::ParseCoordList(const char* text, COORD_RECORD* table) {
  if (!text) return false;
  formats::Result r = formats::ParseCoordList(text, table, m_nCoordCount);
  ShowMessage(r);
  return r.ok;
}

int CVistrelApp::CopyUntil(std::string& destination, const char* source, char delimiter) {
  return source ? formats::CopyUntil(destination, source, delimiter) : 0;
}

bool CVistrelApp::BuildPcodeFrames(const char* list, std::string& out) {
  if (!list) return false;
  formats::Result r = formats::BuildPcodeFrames(list, out);
  ShowMessage(r);
  return r.ok;
}

bool CVistrelApp::BuildCoordFrames(const char* list, std::string& out) {
  if (!list) return false;
  formats::Result r = formats::BuildCoordFrames(list, out);
  ShowMessage(r);
  return r.ok;
}

bool CVistrelApp::ParseRawCodes(std::string& text, PCODE_RECORD* table) {
  SetData(std::string());
  GetViewText(text);
  formats::Result r = formats::ParseRawCodes(text, table, m_nCodeCount);
  ShowMessage(r);
  return r.ok;
}
