// Account initialisation and the first synchronisation.
#include "engine/cate/account/account_table.h"

const Account_Family g_acctSync{nullptr, 0};
