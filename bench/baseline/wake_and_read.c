/* The floor of a 1 Hz system monitor: a process that wakes once a second and
 * reads /proc/stat, /proc/meminfo and /proc/net/dev from files it keeps open,
 * and does nothing else. compare-peers.sh runs it beside the peers, so that
 * what a wake-up and those reads cost on the machine of the day is known. */
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

int main(void) {
  static const char* const paths[] = {"/proc/stat", "/proc/meminfo", "/proc/net/dev"};
  int fds[3];
  for (int i = 0; i < 3; ++i) fds[i] = open(paths[i], O_RDONLY | O_CLOEXEC);
  char buffer[16384];
  struct timespec next;
  clock_gettime(CLOCK_MONOTONIC, &next);
  for (;;) {
    next.tv_sec += 1;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, NULL) != 0) {
    }
    for (int i = 0; i < 3; ++i) {
      if (fds[i] < 0 || lseek(fds[i], 0, SEEK_SET) != 0) continue;
      while (read(fds[i], buffer, sizeof buffer) > 0) {
      }
    }
  }
}
