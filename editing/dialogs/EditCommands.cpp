/*
 * Runs the two list-editing commands. Each loads a table from the text into the caller's buffers
 * and shows the matching list dialog modally; the coordinate command first asks for the layout.
 */
#include "editing/dialogs/EditCommands.h"

#include "editing/CoordList.h"
#include "editing/PcodeList.h"
#include "editing/dialogs/COORDFORMATDlg.h"
#include "editing/dialogs/CoordEdit.h"
#include "editing/dialogs/PcodeEdit.h"
#include "platform/ui/MsgBox.h"

namespace editing {

void RunEditCoord(ListEditContext& context, const std::string& text,
                  std::unique_ptr<COORD_RECORD[]>& pCoordTable, int& nCoordCount) {
  {
    // Scoped so that the layout dialog is gone before the list dialog opens.
    CCOORDFORMATDlg format(nullptr, context.m_nCoordFormat);
    if (format.ShowModal() == wxID_CANCEL) return;
  }
  if (!LoadCoordTable(text, context.m_nCoordFormat, pCoordTable, nCoordCount)) {
    platform::MsgBox("没有数据!");
    return;
  }
  CCoordEdit list(nullptr, context, pCoordTable.get(), nCoordCount);
  list.ShowModal();
}

int RunEditPcode(ListEditContext& context, const std::string& text,
                 std::unique_ptr<PCODE_RECORD[]>& pCodeTable, int& nCodeCount) {
  if (!LoadPcodeTable(text, pCodeTable, nCodeCount)) {
    platform::MsgBox("没有数据!");
    return 0;
  }
  CPcodeEdit list(nullptr, context, pCodeTable.get(), nCodeCount);
  list.ShowModal();
  // Returns 1 once the list dialog closes, whether by OK or Cancel, and 0 when there was no data.
  return 1;
}

}  // namespace editing
