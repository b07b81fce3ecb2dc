// Guest accounts.
#include "engine/cate/account/account_table.h"

const Account_Family g_acctGuest{nullptr, 0};
