// startup_driver: times a program from its start to its first window on an X display.
//
//   startup_driver [-n RUNS] [--warmup N] [--title TEXT] [--timeout SECONDS] 'A' ['B']
//   startup_driver --self-check [-n RUNS]
//
// A and B are commands, each one string split at spaces (no quoting). With two commands the runs
// alternate A B A B ..., so that a drift of the machine's speed falls on both alike; the ratio is
// taken pair by pair and its median printed.
//
// One run: the driver listens to the root window's SubstructureNotify events (every top-level
// window's MapNotify comes there; under Xvfb there is no window manager to reparent them), notes
// CLOCK_MONOTONIC, forks and execs the program with its output thrown away, and waits on the X
// connection with poll() in 2 ms steps. The run's time is taken when the MapNotify of the first
// top-level window whose title contains TEXT (any title without --title) is read; windows created
// but never mapped, such as Qt's hidden shell window, do not count. A program that ends before
// showing a window ends the measurement with an error. The driver then kills the
// program (SIGKILL: what it would do after its first window is not measured) and reaps it with
// wait4, whose ru_maxrss is the program's peak resident memory up to that moment.
//
// --self-check measures the driver's own error: a forked child opens its own X connection,
// creates a window, notes CLOCK_MONOTONIC just before mapping it, and sends that time through a
// pipe; the difference to the time the driver reads the MapNotify is how late the driver sees a
// window appear.
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "startup_driver: %s\n", message.c_str());
  std::exit(1);
}

std::vector<std::string> SplitWords(std::string_view command) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < command.size()) {
    const size_t start = command.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    const size_t end = std::min(command.find(' ', start), command.size());
    words.emplace_back(command.substr(start, end - start));
    at = end;
  }
  return words;
}

class TDisplay {
 public:
  TDisplay() {
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_)) Fail("cannot open the display named by DISPLAY");
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
    root_ = screens.data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t* error = xcb_request_check(
        connection_,
        xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &mask));
    if (error) Fail("cannot listen to the root window");
    utf8Name_ = Atom("_NET_WM_NAME");
    utf8String_ = Atom("UTF8_STRING");
  }
  ~TDisplay() { xcb_disconnect(connection_); }
  TDisplay(const TDisplay&) = delete;
  TDisplay& operator=(const TDisplay&) = delete;

  // Drops the events of earlier runs.
  void Drain() {
    xcb_flush(connection_);
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) std::free(event);
  }

  // Waits until a top-level window whose title contains `title` is mapped; returns the time it
  // was seen, or a negative number when `deadlineMs` passed first or the process `child` (when
  // not 0) ended. The child is not reaped.
  double WaitForMappedWindow(const std::string& title, double deadlineMs, pid_t child = 0) {
    pollfd socket{xcb_get_file_descriptor(connection_), POLLIN, 0};
    for (;;) {
      while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        const double seen = NowMs();
        const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
        const xcb_window_t window =
            mapped ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window : 0;
        std::free(event);
        if (mapped && (title.empty() || Title(window).find(title) != std::string::npos))
          return seen;
      }
      if (xcb_connection_has_error(connection_)) Fail("the display connection broke");
      if (NowMs() > deadlineMs || (child != 0 && Ended(child))) return -1;
      poll(&socket, 1, 2);
    }
  }

 private:
  static bool Ended(pid_t child) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == child;
  }

  xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    if (!reply) Fail(std::string("cannot look up the atom ") + name);
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
  }

  std::string Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, property, type, 0, 1024), nullptr);
    if (!reply) return {};
    std::string value(static_cast<const char*>(xcb_get_property_value(reply)),
                      static_cast<size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return value;
  }

  std::string Title(xcb_window_t window) {
    std::string title = Property(window, utf8Name_, utf8String_);
    if (title.empty()) title = Property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
    return title;
  }

  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
  xcb_atom_t utf8Name_ = 0;
  xcb_atom_t utf8String_ = 0;
};

struct TRun {
  double ms = -1;   // start to first window; negative when the window never came
  long peakKb = 0;  // the program's peak resident memory up to the kill
};

TRun RunOnce(TDisplay& display, const std::vector<std::string>& command, const std::string& title,
             double timeoutMs) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  display.Drain();
  TRun run;
  const double start = NowMs();
  const pid_t child = fork();
  if (child < 0) Fail(std::string("fork: ") + std::strerror(errno));
  if (child == 0) {
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
      _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  const double seen = display.WaitForMappedWindow(title, start + timeoutMs, child);
  if (seen >= 0) run.ms = seen - start;
  kill(child, SIGKILL);
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) < 0) Fail(std::string("wait4: ") + std::strerror(errno));
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) Fail("cannot run " + command[0]);
  if (seen < 0 && !WIFSIGNALED(status))
    Fail(command[0] + " ended with code " + std::to_string(WEXITSTATUS(status)) +
         " before showing a window");
  run.peakKb = usage.ru_maxrss;
  return run;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void PrintRow(const char* name, const std::vector<double>& values, const char* format) {
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  std::printf("%-24s", name);
  std::printf(format, *low);
  std::printf(format, Median(values));
  std::printf(format, *high);
  std::printf("\n");
}

// The child's side of --self-check: map a window, report when.
[[noreturn]] void MapWindowAndReport(int pipeOut) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) _exit(1);
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const xcb_window_t window = xcb_generate_id(connection);
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 200, 100, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
  free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  usleep(20000);  // the driver is waiting by now
  const double before = NowMs();
  xcb_map_window(connection, window);
  xcb_flush(connection);
  if (write(pipeOut, &before, sizeof before) != sizeof before) _exit(1);
  pause();
  _exit(0);
}

int SelfCheck(int runs) {
  TDisplay display;
  std::vector<double> lateness;
  for (int i = 0; i < runs; ++i) {
    int fds[2];
    if (pipe(fds) != 0) Fail("pipe");
    display.Drain();
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      MapWindowAndReport(fds[1]);
    }
    close(fds[1]);
    const double seen = display.WaitForMappedWindow({}, NowMs() + 5000);
    double mapped = 0;
    const bool got = read(fds[0], &mapped, sizeof mapped) == sizeof mapped;
    close(fds[0]);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    if (seen < 0 || !got) Fail("the self-check window was not seen");
    lateness.push_back(seen - mapped);
  }
  std::printf("%-24s%10s%10s%10s\n", "", "min", "median", "max");
  PrintRow("seen late by (ms)", lateness, "%10.3f");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 10;
  int warmup = 1;
  double timeoutMs = 20000;
  std::string title;
  bool selfCheck = false;
  std::vector<std::string> commands;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    const bool hasValue = i + 1 < argc;
    if (option == "-n" && hasValue)
      runs = std::atoi(argv[++i]);
    else if (option == "--warmup" && hasValue)
      warmup = std::atoi(argv[++i]);
    else if (option == "--title" && hasValue)
      title = argv[++i];
    else if (option == "--timeout" && hasValue)
      timeoutMs = std::atof(argv[++i]) * 1e3;
    else if (option == "--self-check")
      selfCheck = true;
    else if (!option.empty() && option[0] != '-')
      commands.emplace_back(option);
    else
      commands.clear(), runs = 0;
  }
  if (runs < 1 || warmup < 0 || (selfCheck ? !commands.empty() : commands.empty()) ||
      commands.size() > 2) {
    std::fputs(
        "usage: startup_driver [-n RUNS] [--warmup N] [--title TEXT] [--timeout SECONDS] 'A' "
        "['B']\n       startup_driver --self-check [-n RUNS]\n",
        stderr);
    return 2;
  }
  if (selfCheck) return SelfCheck(runs);

  std::vector<std::vector<std::string>> argvs;
  for (const std::string& command : commands) argvs.push_back(SplitWords(command));
  TDisplay display;
  std::vector<std::vector<double>> ms(argvs.size()), peakMb(argvs.size());
  std::vector<double> ratios;
  for (int i = -warmup; i < runs; ++i) {
    std::vector<double> pair;
    for (size_t c = 0; c < argvs.size(); ++c) {
      const TRun run = RunOnce(display, argvs[c], title, timeoutMs);
      if (run.ms < 0) Fail("no window from " + commands[c] + " within the time-out");
      if (i < 0) continue;
      ms[c].push_back(run.ms);
      peakMb[c].push_back(static_cast<double>(run.peakKb) / 1024);
      pair.push_back(run.ms);
    }
    if (pair.size() == 2) ratios.push_back(pair[0] / pair[1]);
  }

  for (size_t c = 0; c < argvs.size(); ++c) {
    std::printf("%c: %s\n", static_cast<char>('A' + c), commands[c].c_str());
    std::printf("   runs (ms):");
    for (const double value : ms[c]) std::printf(" %.1f", value);
    std::printf("\n");
  }
  std::printf("%-24s%10s%10s%10s\n", "", "min", "median", "max");
  for (size_t c = 0; c < argvs.size(); ++c) {
    const std::string name(1, static_cast<char>('A' + c));
    PrintRow((name + " to window (ms)").c_str(), ms[c], "%10.1f");
    PrintRow((name + " peak RSS (MiB)").c_str(), peakMb[c], "%10.1f");
  }
  if (!ratios.empty()) PrintRow("A/B pair by pair", ratios, "%10.3f");
  return 0;
}
