// The texts a person reads in a stored object, for tools that trace them to
// the string list or try them longer.
#pragma once

#include <functional>

#include "base/short_string.h"

class TObject;

/// Calls visit with every text of the object, in its order: a window's
/// title, then its subviews' texts (labels, static texts, buttons, cluster
/// items) from subview 1 on, as the group numbers them; a menu's items, each before its submenu's; a status line's
/// items, definition by definition. An input line's text is data, and is
/// none of them; an empty text is passed over.
void ForEachText(TObject& object, const std::function<void(ShortString&)>& visit);
void ForEachText(const TObject& object, const std::function<void(const ShortString&)>& visit);
