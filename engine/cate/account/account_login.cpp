// Login and the session record.
#include "engine/cate/account/account_table.h"

const Account_Family g_acctLogin{nullptr, 0};
