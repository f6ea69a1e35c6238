// A CUPS server of the test's own: cupsd started on a free local port with
// its configuration, spool and logs in a scratch folder, one queue "TXPDF"
// on the cups-pdf backend (which writes each job as a PDF into the PDF
// folder of the job's user), and libcups of this process pointed at it.
// It never touches the machine's own print service. Usable only as root
// with cupsd and printer-driver-cups-pdf installed; `reason` says why not.
#pragma once

#include <cups/cups.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace tx::print::testing {

// Each failing step of the constructor sets reason and returns early, leaving ok false. Tests must
// check ok before printing, and the destructor copes with any point the constructor reached.
class PrivateCupsd {
 public:
  PrivateCupsd() {
    namespace fs = std::filesystem;
    if (::geteuid() != 0) {
      reason = "the cups-pdf backend runs only under a root cupsd";
      return;
    }
    for (const char* need : {"/usr/sbin/cupsd", "/usr/lib/cups/backend/cups-pdf",
                             "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd", "/usr/sbin/lpadmin"})
      if (!fs::exists(need)) {
      reason = std::string("not installed: ") + need;
      return;
    }
    // mkdtemp replaces the XXXXXX in place, so tmpl holds the created folder's name afterwards.
    char tmpl[] = "/tmp/tx-cupsd-XXXXXX";
    if (!::mkdtemp(tmpl)) {
      reason = "no scratch folder";
      return;
    }
    root = tmpl;
    // Each working folder is opened to all users with the sticky bit set, and the root itself gets
    // mode 755.
    for (const char* d : {"spool", "cache", "state", "log", "run", "ppd"}) {
      fs::create_directories(root + "/" + d);
      fs::permissions(root + "/" + d, fs::perms::all | fs::perms::sticky_bit);
    }
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    port = free_port();
    // Every path cupsd would use is placed under the scratch root, with the system's binaries and
    // data only read from.
    std::ofstream(root + "/cups-files.conf")
        << "ServerRoot " << root << "\nRequestRoot " << root << "/spool\nCacheDir " << root
        << "/cache\nStateDir " << root << "/state\nTempDir " << root << "/spool\nAccessLog " << root
        << "/log/access_log\nErrorLog " << root << "/log/error_log\nPageLog " << root
        << "/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\nSandboxing Relaxed\n";
    // The server listens only on the loopback port just found, with browsing, authentication and
    // the web interface off.
    std::ofstream(root + "/cupsd.conf")
        << "Listen 127.0.0.1:" << port << "\nLogLevel info\nBrowsing No\nDefaultAuthType None\nWebInterface No\n"
        << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
        << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
    // The child calls exec on cupsd in the foreground (-f), so pid is cupsd itself and the
    // destructor can stop it. A failed exec exits with 127.
    pid = ::fork();
    if (pid == 0) {
      ::setsid();
      ::execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", (root + "/cupsd.conf").c_str(), "-s",
              (root + "/cups-files.conf").c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // CUPS_SERVER reaches the lpadmin commands run below, and cupsSetServer redirects libcups
    // inside this process.
    server = "127.0.0.1:" + std::to_string(port);
    ::setenv("CUPS_SERVER", server.c_str(), 1);
    cupsSetServer(server.c_str());
    // The port is polled up to 100 times, 100 ms apart, so startup gets about ten seconds.
    if (!wait_for_port()) {
      reason = "cupsd did not start (see " + root + "/log/error_log)";
      return;
    }
    // The queue is added enabled on the cups-pdf backend and then made the default. The && means
    // both steps must succeed for a zero status.
    const std::string cmd = "CUPS_SERVER=" + server +
                            " /usr/sbin/lpadmin -p TXPDF -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"
                            " >/dev/null 2>&1 && CUPS_SERVER=" + server + " /usr/sbin/lpadmin -d TXPDF >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) {
      reason = "lpadmin could not add the cups-pdf queue";
      return;
    }
    ok = true;
  }
  // Stops and reaps cupsd, resets libcups to its default server, and deletes the scratch folder.
  // The error_code overload keeps the removal from throwing, and pid -1 or an empty root skip
  // their steps.
  ~PrivateCupsd() {
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      int st = 0;
      ::waitpid(pid, &st, 0);
    }
    ::unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
  }
  // Copies are forbidden because each object owns a child process and a folder that its destructor
  // destroys.
  PrivateCupsd(const PrivateCupsd&) = delete;
  PrivateCupsd& operator=(const PrivateCupsd&) = delete;

  // Where cups-pdf puts the PDFs of this process's user.
  static std::string pdf_folder() {
    // If the user has no password entry, the path falls back to /root.
    const passwd* pw = ::getpwuid(::getuid());
    return std::string(pw ? pw->pw_dir : "/root") + "/PDF";
  }

  bool ok = false;
  std::string reason;
  std::string root, server;
  int port = 0;
  pid_t pid = -1;

 private:
  // Binding to port 0 lets the kernel pick a free loopback port, which getsockname reads back. It
  // returns 0 if either call fails.
  static int free_port() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
      port = ntohs(a.sin_port);
    ::close(s);
    return port;
  }
  bool wait_for_port() const {
    for (int i = 0; i < 100; ++i) {
      int s = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      // Only a completed connect counts as up. The socket is closed either way before the next
      // try.
      a.sin_port = htons(static_cast<uint16_t>(port));
      const bool up = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
      ::close(s);
      if (up) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
};

}  // namespace tx::print::testing
