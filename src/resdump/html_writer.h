// The HTML page for translators: every view of one or more compiled files,
// the same view of each file side by side, coloured as the file manager
// shows it, with the texts that do not fit outlined.
#pragma once

#include <string>
#include <vector>

#include "views/screen.h"

namespace inspect {

/// One self-contained page (inline CSS, no script) showing every (key, part)
/// of the files side by side, under a summary of the texts that do not fit
/// (each linked to its drawing) and an index with each file's title of each
/// view; a key's anchor is its name where one is known, else "key-N". note
/// (say, the command that made it) is shown under the heading.
std::string DrawingsHtml(const std::vector<drawing::FileDrawings>& files, const std::string& note);

}  // namespace inspect
