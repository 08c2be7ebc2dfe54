// Hand-over points of start-up whose data-file routines are still to come.
#include "store/global_conf.h"
#include "store/start_date_reset.h"
#include "store/user_list.h"

namespace store {

void LoadUserList() {}
void LoadGlobalConf() {}
void ResetStartDate() {}

}  // namespace store
