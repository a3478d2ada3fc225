#pragma once
// The work text on the clipboard and on the primary selection (what a middle click pastes).
//
// What the view copies goes on the clipboard twice: as text with this desktop's line ends, which
// other programs read, and as its bytes under a format of our own, which the view pastes back as
// they were (CR LF, a lone CR or LF, NUL and bytes that are not GBK alike). The view's selection
// is offered on the primary selection the same way, its text there with the line ends as they
// stand. Text another program put there comes in with each of its line ends made CR LF, as Enter
// types them.
#include <optional>
#include <string>

namespace viewclip {

// Puts work text (GBK bytes) on the clipboard; false when the clipboard cannot be had.
bool Put(const std::string& gbk);

// Offers the view's selection (GBK bytes) on the primary selection; false when it cannot.
bool PutPrimary(const std::string& gbk);

// What a paste brings from the clipboard, as work text: the bytes the view put there, or another
// program's text. Nothing when the clipboard holds no text.
std::optional<std::string> Take();

// What a middle click brings from the primary selection, by the same rule: the view's own bytes
// (selected still or not), or another program's text.
std::optional<std::string> TakePrimary();

}  // namespace viewclip
