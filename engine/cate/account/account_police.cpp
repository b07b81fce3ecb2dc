// Reports and the fish police.
#include "engine/cate/account/account_table.h"

const Account_Family g_acctPolice{nullptr, 0};
