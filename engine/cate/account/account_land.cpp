// Land data.
#include "engine/cate/account/account_table.h"

const Account_Family g_acctLand{nullptr, 0};
