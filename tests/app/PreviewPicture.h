#pragma once
// What the print preview shows, read from the picture it paints: the sheets of paper on its canvas
// and the printed lines on each.
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/prntbase.h>

#include <algorithm>
#include <vector>

namespace picture {

// The print preview window, when one is open.
inline wxPreviewFrame* FindPreview() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* frame = dynamic_cast<wxPreviewFrame*>(w)) return frame;
  return nullptr;
}

// The canvas as the preview paints it, on a green ground.
inline wxImage PaintedCanvas(wxPrintPreviewBase* preview) {
  wxPreviewCanvas* canvas = preview->GetCanvas();
  const wxSize size(std::max(canvas->GetVirtualSize().x, canvas->GetClientSize().x),
                    std::max(canvas->GetVirtualSize().y, canvas->GetClientSize().y));
  wxBitmap bitmap(size);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(wxBrush(wxColour(0, 200, 0)));
  dc.Clear();
  preview->PaintPage(canvas, dc);
  dc.SelectObject(wxNullBitmap);
  return bitmap.ConvertToImage();
}
// Printed: dark or grey, as the edges of the type and small type are.
inline bool Inked(const wxImage& image, int x, int y) {
  return image.GetRed(x, y) < 200 && image.GetBlue(x, y) < 200;
}
inline bool White(const wxImage& image, int x, int y) {
  return image.GetRed(x, y) == 255 && image.GetBlue(x, y) == 255;
}

// The pages on the canvas: the sheets that cross its middle, each with its edges (its shadow
// included) and the number of printed pixels on it.
struct Sheet {
  int left, right, inked;
};
inline std::vector<Sheet> PaintedSheets(const wxImage& image) {
  const wxSize size = image.GetSize();
  auto ground = [&](int x, int y) { return image.GetRed(x, y) == 0 && image.GetGreen(x, y) == 200; };
  const int middle = size.y / 2;
  std::vector<Sheet> sheets;
  for (int x = 0; x < size.x; ++x) {
    if (ground(x, middle)) continue;
    int end = x;
    while (end + 1 < size.x && !ground(end + 1, middle)) ++end;
    if (end - x > 100) sheets.push_back({x, end, 0});
    x = end;
  }
  // Inside the paper's margins (white at both sides), what is not white is printed text.
  for (Sheet& s : sheets)
    for (int y = 0; y < size.y; ++y)
      if (White(image, s.left + 10, y) && White(image, s.right - 15, y))
        for (int x = s.left + 10; x < s.right - 15; ++x)
          if (Inked(image, x, y)) ++s.inked;
  return sheets;
}
inline std::vector<Sheet> PaintedSheets(wxPrintPreviewBase* preview) {
  return PaintedSheets(PaintedCanvas(preview));
}

// The printed lines on a sheet: bands of rows with printed pixels, inside the paper's margins, as
// their first and last rows. Text without descenders keeps the lines apart.
struct Band {
  int top, bottom;
};
inline std::vector<Band> PrintedBands(const wxImage& image, const Sheet& sheet) {
  std::vector<Band> bands;
  bool inLine = false;
  for (int y = 0; y < image.GetHeight(); ++y) {
    bool inked = false;
    if (White(image, sheet.left + 10, y) && White(image, sheet.right - 15, y))
      for (int x = sheet.left + 10; x < sheet.right - 15 && !inked; ++x) inked = Inked(image, x, y);
    if (inked && !inLine) bands.push_back({y, y});
    if (inked) bands.back().bottom = y;
    inLine = inked;
  }
  return bands;
}

}  // namespace picture
