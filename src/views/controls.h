// All dialog controls in one include, for code that builds dialogs.
#pragma once

#include "views/button.h"
#include "views/cluster.h"
#include "views/history.h"
#include "views/input_line.h"
#include "views/list_viewer.h"
#include "views/scroll_bar.h"
#include "views/static_text.h"
#include "views/validators.h"
