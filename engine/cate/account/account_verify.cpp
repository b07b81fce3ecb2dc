// Verification codes, registration and passwords.
#include "engine/cate/account/account_table.h"

const Account_Family g_acctVerify{nullptr, 0};
