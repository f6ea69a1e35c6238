// Page 6: the capital-gains statement of the loaded taxpayer, one statement
// per sale ("DEMONSTRATIVO DA APURACAO DOS GANHOS DE CAPITAL").
//
// The sales are the taxpayer's rows of kinds 1 to 3 (real estate, other
// assets, shares and quotas) in the working copies of tables 07 and 08, read
// through the sale reader the screens and the tax share (gain_sale_rows);
// every figure the statement shows beyond the stored fields - the cost
// used, result 1 and the results after the reductions, the reinvested part,
// the tax and the exempt amount, the deferral - comes from the same gain
// engine the sale form runs (FCALGAN, FECHA_RECEBIMENTOS, SOMADIFE), so the
// paper never disagrees with the screen. Nothing is written back.
//
// Each statement starts a new sheet; a block that would pass line 60 goes
// to a new sheet with the title block and the block's column heading
// (TESTA_QUEBRA). A sale counts as exempt when the engine exempts it, by
// its small value or as the only property.
//
// Interface
//   GainStatement(sink, rec, tables)
//     numbers()        the sale numbers in key order
//     IMPGANHO()       every sale; false when the taxpayer has none
//     IMPRGAN(number)  one sale; false when that number is not a sale
#pragma once

#include <string>
#include <vector>

#include "entry/store/declaration_record.hpp"
#include "print/page_writer.hpp"
#include "print/print_sink.hpp"
#include "print/report_rows.hpp"
#include "storage/tables.hpp"
#include "tax/gain_engine.hpp"

namespace tx::print {

class GainStatement {
 public:
  GainStatement(PrintSink& sink, const entry::DeclarationRecord& rec, storage::Tables& tables);

  std::vector<int> numbers() const;
  bool IMPGANHO();
  bool IMPRGAN(int number);

 private:
  struct Sale {
    const Row* row = nullptr;
    tax::gain::Ganho g;              // as the engine leaves it
    tax::gain::ResultadoGanho res;   // the engine's result lines
  };
  bool load(int number, Sale& s);
  void print(const Sale& s);
  void IMP_TITULO(const Sale& s);
  void CABEC_GAN(int block);
  void TESTA_QUEBRA(const Sale& s, int block, bool heading, int lines);
  void asset_block(const Sale& s);
  void questions(const Sale& s);
  void buyers(const Sale& s);
  void real_estate(const Sale& s, Decimal& tax, Decimal& exempt);
  void cost_block(const Sale& s, Decimal cost);
  void other_assets(const Sale& s);
  void shares(const Sale& s);
  void tax_block(const Sale& s, Decimal tax, Decimal exempt);
  void instalments(const Sale& s);
  void consolidation(const Sale& s);
  void amount_line(std::string_view label, Decimal v);
  void factor_line(std::string_view label, Decimal amount, Decimal of);
  void answer(std::string_view question, bool yes);

  PrintSink& sink_;
  PageWriter w_;
  const entry::DeclarationRecord& rec_;
  storage::Tables& tables_;
  Rows sales_;
};

}  // namespace tx::print
