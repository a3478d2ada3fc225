/*
 * Runs the coordinate and code list commands: each loads its table from the working text into the
 * caller's pointer and count, shows a message and stops if allocation fails, then shows the list
 * dialog modally over that table.
 */
#include "editing/EditCommands.h"

#include "editing/COORDFORMATDlg.h"
#include "editing/CoordEdit.h"
#include "editing/CoordList.h"
#include "editing/PcodeEdit.h"
#include "editing/PcodeList.h"
#include "platform/MsgBox.h"

namespace editing {

void RunEditCoord(ListEditContext& context, const std::string& text,
                  std::unique_ptr<COORD_RECORD[]>& pCoordTable, int& nCoordCount) {
  {
    CCOORDFORMATDlg format(nullptr, context.m_nCoordFormat);
    // Cancelling the layout choice returns before the caller's table or count is touched.
    if (format.ShowModal() == wxID_CANCEL) return;
  }
  if (!LoadCoordTable(text, context.m_nCoordFormat, pCoordTable, nCoordCount)) {
    platform::MsgBox(std::string("没有数据!"));
    return;
  }
  CCoordEdit list(nullptr, context, pCoordTable.get(), nCoordCount);
  list.ShowModal();
}

// Gives 1 once the dialog has closed, 0 when the table could not be allocated.
int RunEditPcode(ListEditContext& context, const std::string& text,
                 std::unique_ptr<PCODE_RECORD[]>& pCodeTable, int& nCodeCount) {
  if (!LoadPcodeTable(text, pCodeTable, nCodeCount)) {
    platform::MsgBox(std::string("没有数据!"));
    return 0;
  }
  CPcodeEdit list(nullptr, context, pCodeTable.get(), nCodeCount);
  list.ShowModal();
  return 1;
}

}  // namespace editing
