// The dialog (and window) with the group rules it is built by.
#pragma once

#include "views/window.h"
