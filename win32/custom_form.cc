/*
 * Default form behaviour: paints at once when shown, claims no message, and passes destruction on
 * to OnDestroy.
 */
#include "win32/custom_form.h"

void TCustomForm::Show() {
  ShowWindow(Handle(), SW_SHOW);
  UpdateWindow(Handle());
}

bool TCustomForm::PreTranslateMessage(const MSG&) {
  return false;
}

void TCustomForm::Destroyed() {
  if (OnDestroy) OnDestroy();
}
