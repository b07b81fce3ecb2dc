// Account state, start-up entry, switching, logout and re-sync.
#include "engine/cate/account/account_table.h"

const Account_Family g_acctState{nullptr, 0};
