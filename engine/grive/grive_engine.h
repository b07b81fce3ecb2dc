// Connects the stores to the engine frame: the shared stores at engine start and stop,
// the task store of each user's looper, the device key of session records and the
// task store's timer post.
#pragma once

void GTD_Install_Engine_Hooks();
