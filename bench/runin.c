/* runin: starts a timed command the way bench/run wants it, without a shell.
 * bench/run builds it with `cc -static -O2`, so starting it costs little more
 * than the exec it ends with, and every tool pays that same cost.
 *
 *   runin [OPTION...] [--] [PROGRAM [ARG...] [--then PROGRAM [ARG...]]...]
 *
 *   -C DIR          change to DIR (the options act in the order given)
 *   -F DIR          make DIR a fresh empty folder: the old one is moved aside
 *                   into DIR.old/ (a rename, so its files are not deleted now)
 *   -R DIR          remove the folder DIR and everything in it
 *   -e NAME=VALUE   set a variable of the environment
 *   -u NAME         remove a variable of the environment
 *   -a CPU[,CPU...] run on these processors only, as taskset -c would
 *   -r FILE         run the program as a child and append a line to FILE:
 *                   "status minor-faults major-faults max-rss-KiB"
 *
 * Standard output and standard error go to /dev/null. Commands joined by
 * --then run one after another; the first that fails ends the chain with its
 * status. The last one replaces this process (unless -r is given), so a timer
 * sees the program's own exit. With no program, runin only does the folder
 * work and exits 0: bench/run uses that as hyperfine's untimed --prepare. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <ftw.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

/* Where the wrapper's own complaints go: the standard error it was given,
 * kept open (close-on-exec) after the command's is sent to /dev/null. */
static int complaints = 2;

static void die(const char* what, const char* arg) {
  dprintf(complaints, "runin: %s %s: %s\n", what, arg, strerror(errno));
  exit(127);
}

static void usage(void) {
  fputs("usage: runin [-C DIR] [-F DIR] [-R DIR] [-e NAME=VALUE] [-u NAME] [-a CPUS] [-r FILE]\n"
        "             [--] [PROGRAM [ARG...] [--then PROGRAM [ARG...]]...]\n",
        stderr);
  exit(127);
}

static int remove_one(const char* path, const struct stat* st, int flag, struct FTW* ftw) {
  (void)st, (void)flag, (void)ftw;
  return remove(path) == 0 || errno == ENOENT ? 0 : -1;
}

static void remove_tree(const char* dir) {
  if (nftw(dir, remove_one, 16, FTW_DEPTH | FTW_PHYS) != 0 && errno != ENOENT) die("cannot remove", dir);
}

/* Moving the old folder aside keeps the deletion of its files (and on a disk
 * mounted with discard, the wait for it) out of the timed run. */
static void fresh_folder(const char* dir) {
  char aside[4096], slot[4096];
  if (snprintf(aside, sizeof aside, "%s.old", dir) >= (int)sizeof aside) usage();
  if (mkdir(aside, 0777) != 0 && errno != EEXIST) die("cannot create", aside);
  if (snprintf(slot, sizeof slot, "%s/XXXXXX", aside) >= (int)sizeof slot) usage();
  if (!mkdtemp(slot)) die("cannot create a folder in", aside);
  /* Renaming a folder over an empty one replaces it. */
  if (rename(dir, slot) != 0) {
    if (errno != ENOENT) die("cannot move aside", dir);
    rmdir(slot);
  }
  if (mkdir(dir, 0777) != 0) die("cannot create", dir);
}

static void pin(const char* list) {
  cpu_set_t set;
  CPU_ZERO(&set);
  char* end;
  const char* p = list;
  for (;;) {
    long cpu = strtol(p, &end, 10);
    if (end == p || cpu < 0 || cpu >= CPU_SETSIZE) usage();
    CPU_SET(cpu, &set);
    if (*end == '\0') break;
    if (*end != ',') usage();
    p = end + 1;
  }
  if (sched_setaffinity(0, sizeof set, &set) != 0) die("cannot run on processors", list);
}

static void quiet(void) {
  const int kept = fcntl(2, F_DUPFD_CLOEXEC, 3);
  if (kept >= 0) complaints = kept;
  int fd = open("/dev/null", O_WRONLY);
  if (fd < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0) die("cannot open", "/dev/null");
  if (fd > 2) close(fd);
}

/* Runs argv as a child and returns its wait status. */
static int run_child(char** argv, struct rusage* usage_out) {
  pid_t pid = fork();
  if (pid < 0) die("cannot start", argv[0]);
  if (pid == 0) {
    execvp(argv[0], argv);
    dprintf(complaints, "runin: cannot run %s: %s\n", argv[0], strerror(errno));
    _exit(127);
  }
  int status;
  while (wait4(pid, &status, 0, usage_out) < 0)
    if (errno != EINTR) die("cannot wait for", argv[0]);
  return status;
}

static int exit_code(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int main(int argc, char** argv) {
  const char* report = NULL;
  int i = 1;
  for (; i < argc && argv[i][0] == '-'; i++) {
    const char* opt = argv[i];
    if (strcmp(opt, "--") == 0) {
      i++;
      break;
    }
    if (opt[1] == '\0' || opt[2] != '\0' || i + 1 >= argc) usage();
    const char* arg = argv[++i];
    switch (opt[1]) {
      case 'C':
        if (chdir(arg) != 0) die("cannot change to", arg);
        break;
      case 'F': fresh_folder(arg); break;
      case 'R': remove_tree(arg); break;
      case 'e':
        if (!strchr(arg, '=') || putenv((char*)arg) != 0) usage();
        break;
      case 'u': unsetenv(arg); break;
      case 'a': pin(arg); break;
      case 'r': report = arg; break;
      default: usage();
    }
  }
  if (i >= argc) return 0;

  quiet();
  char** cmd = argv + i;
  for (;;) {
    char** next = cmd;
    while (*next && strcmp(*next, "--then") != 0) next++;
    if (next == cmd) usage();
    const int last = *next == NULL;
    *next = NULL;
    if (last && !report) {
      execvp(cmd[0], cmd);
      die("cannot run", cmd[0]);
    }
    struct rusage ru;
    const int status = run_child(cmd, &ru);
    if (last) {
      FILE* f = fopen(report, "a");
      if (!f) die("cannot open", report);
      fprintf(f, "%d %ld %ld %ld\n", exit_code(status), ru.ru_minflt, ru.ru_majflt, ru.ru_maxrss);
      if (fclose(f) != 0) die("cannot write", report);
      return exit_code(status);
    }
    if (exit_code(status) != 0) return exit_code(status);
    cmd = next + 1;
  }
}
