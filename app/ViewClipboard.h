#pragma once
// The work text on the clipboard and on the primary selection (what a middle click pastes).
//
// What the view copies goes on the clipboard twice: as text with this desktop's line ends, which
// other programs read, and as its bytes under a format of our own, which the view pastes back as
// they were (CR LF, a lone CR or LF, NUL and bytes that are not GBK alike). Text another program
// put there comes in with each of its line ends made CR LF, as Enter types them.
#include <optional>
#include <string>

namespace viewclip {

// Puts work text (GBK bytes) on the clipboard; false when the clipboard cannot be opened.
bool Put(const std::string& gbk);

// What a paste brings from the clipboard, as work text: the bytes the view put there, or another
// program's text. Nothing when the clipboard holds no text.
std::optional<std::string> Take();

// What a middle click brings from the primary selection. The view's own selection (the control
// puts its text there) comes as the bytes it holds, viewSelection; anything else as another
// program's text.
std::optional<std::string> TakePrimary(const std::string& viewSelection);

}  // namespace viewclip
