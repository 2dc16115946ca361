// Resource identifiers shared by the .rc file and the window code.
#pragma once

#define TESSALOOM_ICON 1
