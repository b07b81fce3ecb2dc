// Teaches the main tab controller's router to turn message and media-progress events into
// message records.
#pragma once

namespace TDXMsgRouter {

// Installs the message model's parts of TDXVCMain::pushRecords().
void install();

}  // namespace TDXMsgRouter
