/*
 * Sets up one run of the program. run_program first offers the arguments to the command-line
 * commands, then chooses between a headless run driven by a key script and a terminal run, and in
 * both cases builds a Program from StartEnv::from_process and calls run(). StartEnv is read once,
 * before the Program exists, so the constructor can fill in the default hooks and the command
 * table around it. Program's members are built in declaration order, each on the one before: the
 * screen on the console, the host on the screen, the tables on the host, and the colour and help
 * stores on the tables.
 */
#include "shell/program.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>
#include <string_view>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "platform/console_headless.hpp"
#include "platform/paths.hpp"
#include "platform/process.hpp"
#include "shell/commands.hpp"

namespace tx::shell {

namespace {

// An unset variable and one set to the empty string both give no value; any other value is
// converted from UTF-8 by from_utf8.
std::optional<std::string> env_var(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v) return std::nullopt;
  return from_utf8(v);
}

}  // namespace

StartEnv StartEnv::from_process(int argc, char** argv) {
  StartEnv e;
  e.DVE2014 = env_var("DVE2014");
  e.TERMINAL = env_var("TERMINAL");
  e.USUAR = env_var("USUAR");
  e.EQUIP = env_var("EQUIP");
  // The parameter is the first argument that is not the script option, which skips itself and its
  // file name: "--headless-script s.keys 05" gives "05". Any later arguments are ignored.
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--headless-script") { ++i; continue; }
    e.parameter = from_utf8(a);
    break;
  }
  char cwd[4096];
  // A current folder that getcwd cannot report, for example one longer than the buffer, becomes
  // ".".
  e.current_folder = getcwd(cwd, sizeof cwd) ? from_utf8(cwd) : std::string(".");
  e.update_setting = env_var("TX2014_ATUALIZA").value_or("");
  e.download_page = env_var("TX2014_ATUALIZA_PAGINA").value_or("");
  e.reference_folder = env_var("TX2014_REFERENCIA").value_or("");
  // The struct's default is false, so only a StartEnv read from the process makes the sample
  // folder; a test's own StartEnv does not unless it sets this.
  e.sample_folder = true;
  return e;
}

// Example: " 7 " trims to "7" and becomes "07", and "12" stays "12"; "", "123", "7a" and "-1" give
// none.
std::optional<std::string> terminal_number(std::string_view text) {
  std::string t = ALLTRIM(text);
  if (t.empty() || t.size() > 2) return std::nullopt;
  for (char c : t)
    if (c < '0' || c > '9') return std::nullopt;
  return t.size() == 1 ? "0" + t : t;
}

Program::Program(platform::Console& con, StartEnv e, platform::Clock clock)
    : console(con),
      clock_(std::move(clock)),
      env(std::move(e)),
      screen(con),
      host(screen),
      tables(host),
      colour_store(tables),
      help_texts(tables) {
  // help_texts is built after screen, so the screen can only be linked to it here, in the body.
  screen.help_source = &help_texts;
  // A StartEnv that already carries a network_drive check keeps it; only an unset one gets the
  // platform's.
  if (!env.network_drive) env.network_drive = [](std::string_view p) { return platform::is_network_drive(p); };
  subsystems.entry_password = [](Program&) { return true; };
  subsystems.printer_setup = [](Program&) {};
  subsystems.load_alarms = [](Program&) {};
  subsystems.check_alarms = [](Program&) {};
  subsystems.reorganise_folder = [](Program&) {};
  subsystems.open_download = [](std::string_view url) { return platform::open_default(url); };
  // The command table is filled only after every default hook is in place.
  install_commands();
}

void Program::end(int status) {
  running_ = false;
  status_ = status;
}

// status_ is reset to 0 at each run. When start() refuses, every table is closed before returning,
// and the status is whatever start() left, through end(), or 0.
int Program::run() {
  running_ = true;
  status_ = 0;
  if (!start()) {
    tables.FECHA_TUDO();
    running_ = false;
    return status_;
  }
  main_loop();
  return status_;
}

namespace {

// The whole key script is read as bytes and parsed by HeadlessConsole at once; a parse error gives
// 2 before any Program exists. The Program is destroyed at the end of the inner block, before the
// final screen text goes to standard output, and a script that ran out replaces the program's
// status with 3.
int run_headless(const char* path, int argc, char** argv) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tx2014: não foi possível ler o roteiro de teclas %s\n", path);
    return 2;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  platform::HeadlessConsole console(ss.str());
  if (!console.script_error().empty()) {
    std::fprintf(stderr, "tx2014: %s: %s\n", path, console.script_error().c_str());
    return 2;
  }
  int status;
  {
    Program program(console, StartEnv::from_process(argc, argv));
    status = program.run();
  }
  std::fputs(console.screen_text().c_str(), stdout);
  if (console.script_exhausted()) {
    std::fprintf(stderr, "tx2014: %s\n", console.exhausted_message().c_str());
    return 3;
  }
  return status;
}

// A terminal console that cannot be made reports its reason and gives 1 without building a
// Program.
int run_terminal(int argc, char** argv) {
  std::string error;
  auto console = platform::make_terminal_console(error);
  if (!console) {
    std::fprintf(stderr, "tx2014: %s\n", error.c_str());
    return 1;
  }
  Program program(*console, StartEnv::from_process(argc, argv));
  return program.run();
}

}  // namespace

int run_program(int argc, char** argv) {
  // The tables, prints and exports hold taxpayers' data: never for others.
  platform::office_group_only();
  // A negative status means no command-line command took the arguments, so the screen program
  // starts; 0 or more is that command's exit status.
  int status = run_command(std::vector<std::string>(argv + 1, argv + argc));
  if (status >= 0) return status;
  // The option on the command line wins over TX2014_HEADLESS_SCRIPT; given twice, the last one
  // counts.
  const char* script = std::getenv("TX2014_HEADLESS_SCRIPT");
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--headless-script") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "tx2014: --headless-script precisa do nome de um arquivo\n");
        return 2;
      }
      script = argv[++i];
    }
  }
  try {
    // An empty script name, from either source, falls back to the terminal.
    return script && *script ? run_headless(script, argc, argv) : run_terminal(argc, argv);
  } catch (const std::exception& e) {
    // The console was destroyed during unwinding, so the terminal is back.
    std::fprintf(stderr, "tx2014: erro interno: %s\n", e.what());
    // Any std::exception that escapes either run ends the process with status 70.
    return 70;
  }
}

}  // namespace tx::shell
