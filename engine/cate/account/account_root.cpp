// Root operator login.
#include "engine/cate/account/account_table.h"

const Account_Family g_acctRoot{nullptr, 0};
