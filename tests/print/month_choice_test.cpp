// The months of a monthly report and the alignment pause, over a scripted
// operator.
#include <gtest/gtest.h>

#include <deque>

#include "base/codepage.hpp"
#include "print/month_choice.hpp"

using namespace tx;
using namespace tx::print;

namespace {

// Answers given in order; the questions asked are kept.
struct Operator {
  int choice = 0;
  std::deque<int> months;  // 0 = Esc
  std::deque<std::string> answers;
  std::vector<std::string> asked;
  MonthHost host() {
    MonthHost h;
    h.choose = [this](const std::vector<std::string>& lines, const std::string&) {
      asked.push_back(lines[2]);
      return choice;
    };
    h.month = [this](const std::string& q, int) -> std::optional<int> {
      asked.push_back(q);
      int m = months.empty() ? 0 : months.front();
      if (!months.empty()) months.pop_front();
      if (m == 0) return std::nullopt;
      return m;
    };
    h.yes_no = [this](const std::string& q) {
      asked.push_back(q);
      std::string a = answers.empty() ? std::string() : answers.front();
      if (!answers.empty()) answers.pop_front();
      return a;
    };
    h.beep = [this] { asked.push_back("beep"); };
    return h;
  }
};

}  // namespace

// The menu answer, the months and the yes/no answers are consumed in this order, so each case
// scripts exactly the questions it expects to be asked.
TEST(MonthChoice, AllOneOrARangeOfMonthsWithTheirQuestions) {
  {
    // Choice 1 takes every month, so no month is asked; the one "S" answers the page question. The
    // two questions recorded are the menu line and that page question.
    Operator op{1, {}, {"S"}};
    MonthChoice c;
    ASSERT_TRUE(ESCOLHE_COMO(op.host(), 10, c));
    EXPECT_EQ(c.first, 1);
    EXPECT_EQ(c.last, 12);
    EXPECT_TRUE(c.page_per_month);
    EXPECT_EQ(op.asked.size(), 2u) << "January first: no previous balance question";
  }
  {
    // Choice 2 asks one month; a single month skips the page question, so the "N" goes to the
    // previous-balance question, which is the third question asked.
    Operator op{2, {7}, {"N"}};
    MonthChoice c;
    ASSERT_TRUE(ESCOLHE_COMO(op.host(), 10, c));
    EXPECT_EQ(c.first, 7);
    EXPECT_EQ(c.last, 7);
    EXPECT_FALSE(c.previous_balance);
    ASSERT_EQ(op.asked.size(), 3u) << "a single month: no page question";
    EXPECT_EQ(op.asked[2], "Calcula e Imprime saldo anterior ?");
  }
  {
    // The last month before the first is asked again; the rural cash book
    // asks for the summary.
    Operator op{3, {5, 3, 8}, {"N", "S", "S"}};
    MonthChoice c;
    // The answers N, S, S go in turn to page per month, previous balance and summary, as the
    // expectations show. The 3 after 5 is refused and asked again, so 8 becomes the last month.
    ASSERT_TRUE(ESCOLHE_COMO(op.host(), kRuralCashBook, c));
    EXPECT_EQ(c.first, 5);
    EXPECT_EQ(c.last, 8);
    EXPECT_FALSE(c.page_per_month);
    EXPECT_TRUE(c.previous_balance);
    EXPECT_TRUE(c.summary);
    EXPECT_EQ(op.asked.back(), "Deseja imprimir o Resumo de Todos os meses?");
  }
  // The four cases are Esc at the menu, at the only month, at the second month of a range, and an
  // empty answer to the page question.
  for (Operator op : {Operator{0, {}, {}}, Operator{2, {0}, {}}, Operator{3, {5, 0}, {}}, Operator{1, {}, {""}}}) {
    MonthChoice c;
    EXPECT_FALSE(ESCOLHE_COMO(op.host(), 10, c)) << "Esc at any step gives up";
  }
}

// Each call beeps before it asks; "S" makes the first call return true and "N" makes the second
// return false.
TEST(MonthChoice, AlignmentPause) {
  PrintSink sink(std::make_unique<MemoryOutput>());
  sink.QLIN = 3;
  Operator op{0, {}, {"S", "N"}};
  EXPECT_TRUE(AJUS_FIN(op.host(), sink));
  EXPECT_FALSE(AJUS_FIN(op.host(), sink));
  EXPECT_EQ(op.asked[0], "beep");
  EXPECT_EQ(static_cast<MemoryOutput*>(sink.output())->bytes(), "\r\n\r\n\r\n \r ") << "a blank at the current line, each time";
}
