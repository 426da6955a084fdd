#pragma once

#include <string>
#include <string_view>

// Text from outside made safe to print on a terminal or in a log: every control character
// but the line feed and the tab is shown as \xHH, so that none can move the cursor, clear
// the screen, retitle the window or forge a line. Bytes of 0x80 and above are left as they
// are.
std::string Visible(std::string_view texte);
// The same for what must stay on one line, a name: the line feed and the tab shown too.
std::string VisibleSurUneLigne(std::string_view texte);
