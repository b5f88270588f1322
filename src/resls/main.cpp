// resls: the language server of the configuration, language and dialog
// files, speaking the protocol over standard input and output.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "base/tool_main.h"
#include "platform/console.h"
#include "resls/message.h"
#include "resls/server.h"
#include "rescomp_version.h"

namespace {

constexpr const char* kUsage =
    "usage: resls [--stdio]\n"
    "A language server for the configuration, language and dialog files of a\n"
    "configuration folder: diagnostics as rescheck finds them, hover, go to\n"
    "definition, completion, document symbols and a code action that silences\n"
    "a check, for any editor that speaks the Language Server Protocol. It reads\n"
    "the protocol's messages on standard input and writes its answers on\n"
    "standard output; the editor starts it.\n"
    "  --stdio          talk over standard input and output (the only way; the default)\n"
    "  --help, --version\n"
    "Initialization options: \"platform\" (O, OS2, W, W32, D or D32, as for rescomp)\n"
    "and \"symbols\" (a list of conditional symbols, as for rescomp).\n"
    "Exit codes: 0 after shutdown, 1 when exit comes or the input ends without\n"
    "shutdown, 2 wrong arguments or out of memory.\n";

// Options are taken in order and the first that ends the run decides: "--stdio --help" prints the
// usage and returns 0, while an unknown option before "--help" returns 2.
int Run(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help") {
      platform::WriteStdio(stdout, kUsage, true);
      return 0;
    }
    if (a == "--version") {
      platform::WriteStdio(stdout, VersionText("resls"), true);
      return 0;
    }
    if (a != "--stdio") {
      platform::WriteStdio(stderr, "resls: unknown option " + a + "\n" + kUsage, true);
      return 2;
    }
  }
  // The two objects refer to each other, so the server is built first, the connection takes a
  // reference to it, and SetConnection then hands the pointer back. Without that last step Publish
  // would return without sending diagnostics.
  resls::Server server;
  resls::Connection connection(server, [](const std::string& framed) { platform::WriteStdio(stdout, framed, true); });
  server.SetConnection(&connection);
  char buffer[65536];
  while (!connection.Exited()) {
    // A read may end in the middle of a message or hold several; the connection buffers what is
    // incomplete, so the chunk size does not limit a message.
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // End of input and a read error both end the loop, and the exit code then depends on whether
    // "shutdown" had come.
    if (n <= 0) break;
    connection.Receive(std::string_view(buffer, static_cast<size_t>(n)));
  }
  return connection.ExitCode();
}

}  // namespace

int main(int argc, char** argv) {
  return RunTool("resls", [&] { return Run(argc, argv); });
}
