// Measures the text view inside the real application (needs a display; scripts run it under
// Xvfb): putting 1 MB of GBK text on screen, and appending 1 MB in 512-byte chunks as a
// download's progress steps do; then printing (bench/PrintBench.cpp). Prints small tables, each
// time also as a ratio to a plain scan of the same text (bench/ScanRatio.h); asserts nothing.
#include <wx/app.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "app/MainFrm.h"
#include "app/VistrelApp.h"
#include "app/VistrelView.h"
#include "bench/PrintBench.h"
#include "bench/ScanRatio.h"

namespace {

std::string SurveyText(size_t bytes) {
  // Coordinate lines with Chinese names, the kind of text the view mostly holds.
  std::string out;
  std::mt19937 rng(1);
  int n = 0;
  while (out.size() < bytes) {
    char line[96];
    std::snprintf(line, sizeof line, "\xB5\xE3%05d,\xB1\xE0\xC2\xEB,%.3f,%.3f,%.3f\r\n", n++,
                  3456789.0 + rng() % 100000 / 1000.0, 500000.0 + rng() % 100000 / 1000.0, rng() % 10000 / 100.0);
    out += line;
  }
  out.resize(bytes);
  return out;
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

int Run() {
  CVistrelView* view = theApp.GetView();
  const std::string text = SurveyText(1 << 20);
  using clock = std::chrono::steady_clock;

  auto t0 = clock::now();
  view->SetText(text);
  view->Update();
  wxTheApp->Yield(true);
  auto t1 = clock::now();

  view->SetText(std::string());
  auto t2 = clock::now();
  for (size_t at = 0; at < text.size(); at += 512) view->AppendText(text.substr(at, 512));
  view->CaretToEnd();
  view->Update();
  auto t3 = clock::now();

  auto t4 = clock::now();
  std::string back = view->GetText();
  auto t5 = clock::now();

  const double scanMs = benchkit::ScanSecondsPerByte(text) * double(text.size()) * 1e3;
  std::printf("%-44s %10s %10s\n", "view operation (1 MB GBK text)", "ms", "x_scan");
  std::printf("%-44s %10.1f %10.1f\n", "set whole text and paint", Ms(t1 - t0), Ms(t1 - t0) / scanMs);
  std::printf("%-44s %10.1f %10.1f\n", "append 2048 chunks of 512 bytes", Ms(t3 - t2), Ms(t3 - t2) / scanMs);
  std::printf("%-44s %10.1f %10.1f\n", "read whole text back (command hook copy)", Ms(t5 - t4),
              Ms(t5 - t4) / scanMs);
  std::printf("%-44s %10s\n", "text intact after appends", back == text ? "yes" : "NO");
  RunPrintBench(view);
  return back == text ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  char* args[] = {argv[0], const_cast<char*>("/Automation"), nullptr};  // no splash
  return CVistrelApp::Main(2, args, Run);
}
