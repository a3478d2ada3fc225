#pragma once
// The printing benchmark, run inside the real application by view_bench (ViewBench.cpp).
class CVistrelView;

// Lays out and draws the pages of 1 MB of text in one line and in short lines; prints a table.
void RunPrintBench(CVistrelView* view);
