/*
 * Runs toolkit start, window creation and message loop, in that order, inside RunStartup, whose
 * result becomes the exit code.
 */
#include "qt/application.h"
#include "qt/form1.h"

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  return application.RunStartup([] {
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
  });
}
