// Fish papers.
#include "engine/cate/account/account_table.h"

const Account_Family g_acctPaper{nullptr, 0};
