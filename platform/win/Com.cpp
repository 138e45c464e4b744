/*
 * Keeps a per-thread count of initialisations and the threading model they share; the model can
 * change only once the count is back at zero.
 */
#include "platform/win/Com.h"

namespace {

struct ThreadInitialisation {
  unsigned count = 0;
  DWORD model = COINIT_APARTMENTTHREADED;
};

thread_local ThreadInitialisation t_com;

}  // namespace

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

HRESULT CoInitializeEx(LPVOID, DWORD model) {
  const DWORD threading = model & COINIT_APARTMENTTHREADED;
  if (t_com.count > 0 && t_com.model != threading) return RPC_E_CHANGED_MODE;
  t_com.model = threading;
  return ++t_com.count == 1 ? S_OK : S_FALSE;
}

void CoUninitialize() {
  // An unmatched call must not wrap the unsigned count.
  if (t_com.count > 0) --t_com.count;
}
