#pragma once
// The two list-edit commands, as the application's handlers run them on the view's text.
#include <memory>
#include <string>

#include "editing/ListEditContext.h"
#include "formats/Records.h"

namespace editing {

// Asks for the column layout (Cancel ends everything), parses text into a fresh coordinate
// table and shows the coordinate list dialog modally.
void RunEditCoord(ListEditContext& context, const std::string& text,
                  std::unique_ptr<COORD_RECORD[]>& pCoordTable, int& nCoordCount);

// Parses text into a fresh code table and shows the code list dialog modally. Gives 1 after the
// dialog, 0 when no table could be made.
int RunEditPcode(ListEditContext& context, const std::string& text,
                 std::unique_ptr<PCODE_RECORD[]>& pCodeTable, int& nCodeCount);

}  // namespace editing
