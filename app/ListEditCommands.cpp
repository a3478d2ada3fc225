// The list-edit commands: the dialogs (editing/) work on the application's row state and write
// the rows back into the working text and the view.
#include "app/VistrelApp.h"

#include "editing/dialogs/EditCommands.h"

namespace {

editing::ListEditContext ListEditContextOf(CVistrelApp& app) {
  return {{app.m_nListCount, app.m_nSelItem}, app.m_bNoUpdatePrompt, app.m_nCoordFormat,
          [&app](const std::string& text) { app.PutWorkText(text); }};
}

}  // namespace

void CVistrelApp::OnEditCoord() {
  std::string text;
  GetViewText(text);
  editing::ListEditContext context = ListEditContextOf(*this);
  editing::RunEditCoord(context, text, m_pCoordTable, m_nCoordCount);
}

void CVistrelApp::OnEditPcode() {
  std::string text;
  GetViewText(text);
  editing::ListEditContext context = ListEditContextOf(*this);
  editing::RunEditPcode(context, text, m_pCodeTable, m_nCodeCount);
}
