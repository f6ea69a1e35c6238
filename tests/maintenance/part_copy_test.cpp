// Copying part of one taxpayer's declaration into another of the folder:
// each part takes its own tables and kinds, "Não" drops the destination's
// rows of the part first, and the refusals.
#include <gtest/gtest.h>

#include "base/codepage.hpp"
#include "entry/store/declaration_part_copy.hpp"
#include "housekeeping_rig.hpp"

using namespace tx;
using namespace tx::entry;
using namespace tx::maintenance::testing;

TEST_F(Folder, PartsCopyTheirRowsIntoTheDestination) {
  Terminal a(o, "01");
  PartCopyOutcome out;
  // Assets added to the destination's own.
  StoreResult r = copy_part(a.store, kCpf, kOther, 2, true, out);
  ASSERT_TRUE(r) << r.message;
  EXPECT_TRUE(out.copied);
  Snapshot now = declaration(o, kOther);
  EXPECT_EQ(now[3].size(), 5u) << show(now);
  EXPECT_EQ(now[2], other[2]) << "the dependants stay";
  // "Não - Retire os dados anteriores": only the origin's assets remain.
  ASSERT_TRUE(copy_part(a.store, kCpf, kOther, 2, false, out));
  now = declaration(o, kOther);
  ASSERT_EQ(now[3].size(), 3u) << show(now);
  EXPECT_NE(now[3][0].find("FULANO BEM"), std::string::npos);

  // The whole rural activity: the register row is marked rural.
  ASSERT_TRUE(copy_part(a.store, kCpf, kOther, 7, false, out));
  now = declaration(o, kOther);
  EXPECT_EQ(now[0], std::vector<std::string>{"BELTRANO|S|S"});
  EXPECT_EQ(now[5], whole[5]);
  EXPECT_EQ(now[6], whole[6]);
  EXPECT_EQ(declaration(o, kCpf), whole) << "the origin is untouched";
}

TEST_F(Folder, PartCopyRefusalsAndNothingToCopy) {
  Terminal a(o, "01");
  PartCopyOutcome out;
  const std::string nobody = "52998224725";
  struct Case {
    std::string from, to;
    int part;
    std::string message;
  };
  const Case cases[] = {
      {kCpf, nobody, 2, "CPF Destino não existe nessa pasta.\nCadastre-o antes para fazer a cópia"_cp.str()},
      {nobody, kOther, 2, "CPF original não encontrado.\nConfira o número digitado"_cp.str()},
      {kOther, kCpf, 7, "O CPF original não tem Atividade Rural para ser copiado"_cp.str()},
  };
  for (const Case& c : cases) {
    StoreResult r = copy_part(a.store, c.from, c.to, c.part, true, out);
    EXPECT_FALSE(r) << c.part;
    EXPECT_EQ(r.message, c.message);
  }
  // BELTRANO has no payments: nothing copied, and the part says so.
  ASSERT_TRUE(copy_part(a.store, kOther, kCpf, 5, true, out));
  EXPECT_FALSE(out.copied);
  EXPECT_EQ(out.nothing, "Sem pagamentos para copiar!");
  EXPECT_EQ(declaration(o, kCpf), whole);
}
