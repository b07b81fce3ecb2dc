// Web login, web tokens and QR-code login.
#include "engine/cate/account/account_table.h"

const Account_Family g_acctWeb{nullptr, 0};
