// Roles and root administration.
#include "engine/cate/account/account_table.h"

const Account_Family g_acctRole{nullptr, 0};
