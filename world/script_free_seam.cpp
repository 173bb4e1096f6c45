// Until the script loader exists nothing makes loaded scripts, so freeing
// one only has the list itself to delete. The loader replaces this file.
#include "framework/vpi_list.h"
#include "world/def_records.h"

namespace orvel {

int FreeScript(CVPIList* script) {
  delete script;
  return 1;
}

}  // namespace orvel
