#include "simulation/HMIExecuteMG.h"

CHMIExecuteMG& CHMIExecuteMG::GetInstance() {
  static CHMIExecuteMG instance;
  return instance;
}
