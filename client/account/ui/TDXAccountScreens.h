// Makes the account screens reachable by class name, for the app shell and the side menu.
#pragma once

namespace TDXAccountScreens {
void install();
}
