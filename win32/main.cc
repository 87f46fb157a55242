/*
 * Initialises, creates Form1 and runs inside RunStartup, whose result is the exit code.
 */
#include "win32/application.h"
#include "win32/form1.h"

int main() {
  TApplication application;
  return application.RunStartup([] {
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
  });
}
