// Land requests, poker, grid and pushes.
#include "engine/cate/account/account_table.h"

const Account_Family g_acctLandReq{nullptr, 0};
