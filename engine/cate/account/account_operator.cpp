// Operator services.
#include "engine/cate/account/account_table.h"

const Account_Family g_acctOperator{nullptr, 0};
