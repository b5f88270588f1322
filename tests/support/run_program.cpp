/*
 * Forks a child that sets up its own directory, environment and limits before execv, while the
 * parent drains its output through a pipe and then reaps it.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace testing_support {

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
                     const std::map<std::string, std::optional<std::string>>& env,
                     const std::map<int, unsigned long>& limits) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(pipe_fds[1], 1);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) dup2(devnull, 0);
    // _exit skips the exit handlers and stdio buffers inherited from the parent; 127 also reports
    // a failed execv, 126 a refused limit.
    if (chdir(dir.c_str()) != 0) _exit(127);
    for (const auto& [name, value] : env) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& [resource, limit] : limits) {
      const rlimit value{limit, limit};
      if (setrlimit(resource, &value) != 0) _exit(126);
    }
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // While the parent held this write end, read would never see end of file.
  close(pipe_fds[1]);
  RunResult result;
  char buf[65536];
  for (;;) {
    ssize_t n = read(pipe_fds[0], buf, sizeof buf);
    if (n <= 0) break;
    result.out.append(buf, static_cast<size_t>(n));
  }
  close(pipe_fds[0]);
  int status = 0;
  // Waiting only after draining keeps a child that fills the pipe from blocking forever.
  waitpid(pid, &status, 0);
  // Death by signal 9 gives 128 + 9 = 137.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace testing_support
