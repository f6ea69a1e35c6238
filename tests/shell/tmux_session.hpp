// The real program in a real terminal for the tests: a private tmux server
// with a plain shell, send-keys to type, capture-pane to read the screen,
// polling with a bounded number of tries instead of sleeping.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include <unistd.h>

#include "shell/config_record.hpp"
#include "storage/host.hpp"
#include "storage/tables.hpp"

namespace tx::shell::testing {

inline std::string run(const std::string& cmd) {
  std::string out;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

inline std::string shell_quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// One tmux server of its own, with a plain shell in a window of the given size.
class TmuxSession {
 public:
  TmuxSession(int width, int height) {
    static int serial = 0;
    socket_ = "tx2014-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
    run(tmux() + " -f /dev/null new-session -d -x " + std::to_string(width) + " -y " +
        std::to_string(height) + " " + shell_quote("env -i PATH=/usr/bin:/bin HOME=/tmp TERM=screen PS1='e2e$ ' sh"));
  }
  ~TmuxSession() { run(tmux() + " kill-server"); }

  std::string tmux() const { return "tmux -L " + socket_; }
  std::string pane() const { return run(tmux() + " capture-pane -p"); }
  void type_line(const std::string& text) {
    run(tmux() + " send-keys -l " + shell_quote(text));
    run(tmux() + " send-keys Enter");
  }
  void key(const std::string& name) { run(tmux() + " send-keys " + name); }
  // A left click on the first place (from the top) where the pane shows
  // `text`; false when it shows it nowhere.
  bool click_on(const std::string& text) {
    std::string p = pane();
    std::size_t line_start = 0;
    for (int row = 0; line_start < p.size(); ++row) {
      std::size_t end = p.find('\n', line_start);
      if (end == std::string::npos) end = p.size();
      std::size_t at = p.find(text, line_start);
      if (at != std::string::npos && at < end) {
        int col = 0;  // characters, not bytes, before the text
        for (std::size_t i = line_start; i < at; ++i)
          if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80) ++col;
        std::string press = "\x1b[<0;" + std::to_string(col + 2) + ";" + std::to_string(row + 1) + "M";
        run(tmux() + " send-keys -l " + shell_quote(press));
        return true;
      }
      line_start = end + 1;
    }
    return false;
  }
  void resize(int width, int height) {
    run(tmux() + " resize-window -x " + std::to_string(width) + " -y " + std::to_string(height));
  }
  // Polls the pane until `ok` holds (at most about ten seconds).
  bool wait_for(const std::function<bool(const std::string&)>& ok) {
    for (int i = 0; i < 200; ++i) {
      last_ = pane();
      if (ok(last_)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  bool wait_for_text(const std::string& text) {
    return wait_for([&](const std::string& p) { return p.find(text) != std::string::npos; });
  }
  const std::string& last() const { return last_; }
  // Waits until the pane (its last line, the clock's, aside) has stayed the
  // same for a moment, at most about four seconds: the keys that follow are
  // then read as an operator watching the screen types them (a notice drops
  // keys typed ahead of it; an Esc read together with the next key is that
  // key with Alt).
  void settle() {
    std::string seen = above_clock(pane());
    int same = 0;
    for (int i = 0; i < 100 && same < 3; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
      std::string now = above_clock(pane());
      same = now == seen ? same + 1 : 0;
      seen = std::move(now);
    }
  }
  static std::string above_clock(std::string p) {
    while (!p.empty() && p.back() == '\n') p.pop_back();
    const std::size_t end = p.rfind('\n');
    return end == std::string::npos ? std::string() : p.substr(0, end);
  }

 private:
  std::string socket_;
  std::string last_;
};

inline const char* binary() {
  const char* bin = std::getenv("TX2014_BIN");
  return bin && *bin ? bin : nullptr;
}

// A fresh program folder (any earlier one removed) whose settings do not
// look for updates, so the program starts straight at its menu.
inline void make_program_folder(const std::string& folder) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  tx::storage::RecordingHost host;
  tx::storage::Tables t(host);
  t.places.ARQDEF = t.places.LOCARQ = t.places.LOCTRAB = folder + "\\";
  ASSERT_TRUE(t.ABERTURA(tx::shell::kSettingsTable));
  auto& wa = t.area(tx::shell::kSettingsTable);
  wa.go_top();
  ASSERT_TRUE(wa.lock_record());
  wa.replace_text("VER_ATUAL", "N");
  wa.commit();
  t.FECHA_TUDO();
}

inline bool has_tmux() { return run("command -v tmux").find("tmux") != std::string::npos; }

}  // namespace tx::shell::testing
