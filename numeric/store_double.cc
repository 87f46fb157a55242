/*
 * Keeps the throw out of line, so that the inlined StoreDouble carries only a call for it.
 */
#include "numeric/store_double.h"

#include "numeric/exceptions.h"

void RaiseStoreOverflow() {
  throw EOverflow();
}
