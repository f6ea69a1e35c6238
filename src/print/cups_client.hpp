// The system's print service (CUPS, through libcups): its destinations,
// their state, and sending a job. The server is the one libcups finds (the
// CUPS_SERVER variable, the client configuration, else the local one).
//
// Interface
//   destinations(&error)      every destination (queue) with its state; an
//                             empty list and `error` set when the service
//                             cannot be reached
//   default_destination()     the default destination's name ("" none)
//   queue_state(name, &text)  Ready (idle or printing), Stopped (paused or
//                             not accepting jobs), Missing (no such queue)
//                             or Unreachable (no service); `text` the
//                             operator's message for the last three
//   send_file(name, path, title, format, &error)  one job: the file as one
//                             document of MIME type `format`
//                             ("application/pdf", or kRawFormat for the raw
//                             bytes of a printer), with the destination's
//                             own options; the job id, or 0 with `error`
//   Messages are code page 850. When no service answers, the message says
//   so in the office's words with what to do (lines apart), the technical
//   cause on its last line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tx::print {

inline constexpr std::string_view kRawFormat = "application/vnd.cups-raw";
inline constexpr std::string_view kPdfFormat = "application/pdf";

enum class QueueState { Ready, Stopped, Missing, Unreachable };

struct Destination {
  std::string name;
  std::string info;   // the queue's description
  bool is_default = false;
  QueueState state = QueueState::Ready;
};

std::vector<Destination> destinations(std::string& error);
std::string default_destination();
QueueState queue_state(const std::string& name, std::string& text);
int send_file(const std::string& name, const std::string& path, const std::string& title,
              std::string_view format, std::string& error);

}  // namespace tx::print
