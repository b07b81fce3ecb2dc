// Home and earth lookups.
#include "engine/cate/account/account_table.h"

const Account_Family g_acctHome{nullptr, 0};
