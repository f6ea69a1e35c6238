// CABEC_RELAT and LIN_RELAT: who worked on which declaration and for how
// long (page 16).
#include "base/helpers.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "print/office_reports.hpp"

namespace tx::print {

// Sets headed_. The caller must set folder_ first, because the second line names it.
void UsageReport::heading() {
  auto put = [this](int col, std::string_view text) { sink_.say(sink_.QLIN, col, text); };
  sink_.at(sink_.QLIN, 0);
  sink_.pitch(0);
  const std::string user = TRIM(user_);
  put(1, "Relatorio do acesso as declaracoes " +
             (user.empty() ? std::string("feita por todos usuarios") : "feita por " + user));
  sink_.QLIN += 1;
  put(1, "Na pasta " + folder_);
  sink_.QLIN += 1;
  put(0, sink_.LIN_DIV1);
  sink_.QLIN += 1;
  headed_ = true;
}

void UsageReport::who(const Row& taxpayer) {
  sink_.say(sink_.QLIN, 1, taxpayer.text("CPF"), "@R 999.999.999-99");
  sink_.say(sink_.QLIN, 17, TRIM(taxpayer.text("NOMECONTR")));
  sink_.QLIN += 1;
}

void UsageReport::taxpayer(const std::string& folder, const Row& taxpayer, const Rows& log) {
  if (!headed_ || folder != folder_ || sink_.QLIN == 0) {
    folder_ = folder;
    heading();
  }
  const std::string user = UPPER(TRIM(user_));
  long total = 0;
  bool named = false;
  for (const Row& r : log) {
    if (r.text("CPF") != taxpayer.text("CPF")) continue;
    if (!user.empty() && UPPER(r.trimmed("NOMEAG")) != user) continue;
    if (!named) {
      who(taxpayer);
      named = true;
    }
    sink_.say(sink_.QLIN, 1, r.trimmed("NOMEAG"));
    sink_.say(sink_.QLIN, 23, DTOC(r.date("DATAUSO")));
    sink_.say(sink_.QLIN, 35, r.text("INIUSO"));
    sink_.say(sink_.QLIN, 45, r.text("FIMUSO"));
    sink_.say(sink_.QLIN, 55, r.text("TEMUSO"));
    sink_.QLIN += 1;
    total += hms_seconds(r.text("TEMUSO"));
    if (sink_.QLIN > 55) {
      sink_.end_sheet();
      heading();
      who(taxpayer);
    }
  }
  if (total > 0) {
    sink_.say(sink_.QLIN, 0, " Tempo Total ");
    sink_.say(sink_.QLIN, 55, SEG_HORA(total));
    sink_.QLIN += 1;
  }
  if (named) sink_.QLIN += 1;
}

}  // namespace tx::print
