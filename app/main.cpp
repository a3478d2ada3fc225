/*
 * Passes the command line to CVistrelApp::Main and returns its exit code.
 */
#include "app/VistrelApp.h"

int main(int argc, char** argv) { return CVistrelApp::Main(argc, argv); }
