// The lists of an open declaration: income lines, people, payments, assets
// and debts, the registers, the other declaration lists and the rural lists.
#include <initializer_list>

#include "base/codepage.hpp"
#include "items/catalogue_lists.hpp"
#include "items/list_payees.hpp"
#include "platform/keys.hpp"

namespace tx::items {

namespace {

// The picture col() falls back to when a column gives none.
constexpr const char* kMoney = "@Ez 99,999,999.99";
constexpr const char* kCpfPicture = "@R 999.999.999-99";

// The picture defaults to kMoney, with no validation name and a shown width of 0.
ColumnDef col(std::string heading, std::string field, std::string picture = kMoney,
              std::string valid = {}, int shown_width = 0) {
  ColumnDef c;
  c.heading = std::move(heading);
  c.field = std::move(field);
  c.picture = std::move(picture);
  c.valid = std::move(valid);
  c.shown_width = shown_width;
  return c;
}

// A long description: edited with the whole text shown in a box.
ColumnDef with_popup(ColumnDef c) {
  c.description_popup = true;
  return c;
}

// Every list descriptor starts here. Frame 0 unless the caller passes kOwn or kBoxFrame.
ListDescriptor base(int code, std::string name, int area, screen::Rect window, int frame = 0) {
  ListDescriptor d;
  d.code = code;
  d.name = std::move(name);
  d.area = area;
  d.window = window;
  d.frame = frame;
  return d;
}

constexpr int kOwn = 2;  // own framed window

// Shared by the holder's, the dependants' and the accumulated income lists.
const std::string kIncomeHint = "Alt F1=Tela Aux. Alt +=Todos campos ";

// Columns 1-28 of the income lines of legal entities (list 1), for the holder
// or for a dependant's line.
std::vector<ColumnDef> income_columns(bool dependant) {
  // A dependant's line checks its payer number and its over-65 limit with their own validation
  // names. Every other column uses the same check as the holder's line.
  std::string cnpj = dependant ? "CPF_CNPJ_DEP" : "CPF_CNPJ";
  std::string limit = dependant ? "LIM_65_DEP" : "LIM_65";
  // The payer's name shows 30 wide on a dependant's line, which starts with the dependant's CPF,
  // and 21 wide on the holder's.
  return {
      col("Fonte pagadora", "I1_2", "@S40", "TOTAIS", dependant ? 30 : 21),
      col("Rendimentos", "I1_4", kMoney, "TOTAIS"),
      col("Previdência"_cp.str(), "I1_6", kMoney, "TOTAIS"),
      col("Imposto Fonte", "I1_5", kMoney, "TOTAIS"),
      col("13o salário=>"_cp.str(), "I1_7", kMoney, "TOTAIS"),
      col("Lucro Distr.", "I1_15", kMoney, "TOTAIS"),
      col("CNPJ/CPF Fonte", "I1_3", "@S18", cnpj),
      col("Sócio ME/EPP "_cp.str(), "I1_16", kMoney, "TOTAIS"),
      col("Apos.> 65", "I1_17", "@EZ 99,999.99", limit),
      col("Apos. Moléstia"_cp.str(), "I1_18", kMoney, "MOLESTIA"),
      col("75% Exter", "I1_13", kMoney, "TOTAIS"),
      col("Bonificação"_cp.str(), "I1_14", kMoney, "TOTAIS"),
      col("Exig. Suspensa", "I1_19", kMoney, "TOTAIS"),
      col("Depo.Judicial", "I1_20", kMoney, "TOTAIS"),
      col("Doação/Heran"_cp.str(), "I1_23", kMoney, "TOTAIS"),
      col("Bolsa Estudo", "I1_29", kMoney, "TOTAIS"),
      col("Bolsa Médico"_cp.str(), "I1_24", kMoney, "TOTAIS"),
      col("FIFA", "I1_25", kMoney, "TOTAIS"),
      col("Divorcio", "I1_26", kMoney, "TOTAIS"),
      col("Ação <20mil"_cp.str(), "I1_27", kMoney, "TOTAIS"),
      col("Ouro <20mil", "I1_28", kMoney, "TOTAIS"),
      col("Indenizações"_cp.str(), "I1_30", kMoney, "TOTAIS"),
      col("IR Compensado", "I1_31", kMoney, "TOTAIS"),
      col("Juros Capital", "I1_32", kMoney, "TOTAIS"),
      col("Partipação Lucros"_cp.str(), "I1_33", kMoney, "TOTAIS"),
      col("Descrição do outros"_cp.str(), "I1_35", "@S18", "TOTAIS", 18),
      col("Outros Isento", "I1_9", kMoney, "TOTAIS"),
      col("Outros Tributado", "I1_34", kMoney, "TOTAIS"),
  };
}

// Alt-U on a column: the twelve-month window, by the column's field (never
// by its position, which differs between the plain and the zoomed lists).
// Fields kept with monthly amounts <field>01..<field>12 are prefilled and
// written back; the others open empty and take only the total.
void monthly_columns(ListDescriptor& d, std::initializer_list<const char*> with_months,
                     std::initializer_list<const char*> empty) {
  // Each column is compared with every name in both lists. A field named in both ends as Empty,
  // since the second loop runs last. A field named in neither keeps the monthly kind it had.
  for (ColumnDef& c : d.columns) {
    for (const char* f : with_months)
      if (c.field == f) {
        c.monthly = MonthlyKind::Fields;
        c.monthly_prefix = f;
      }
    for (const char* f : empty)
      if (c.field == f) c.monthly = MonthlyKind::Empty;
  }
}

// The payers' register (AUXFON): Ctrl-Enter sends the line's payer, Alt-F1
// opens the register over the list, whose Ctrl-Enter gives a new line of the
// list's kind with the payer's name and number.
void income_keys(ListDescriptor& d) {
  // The amount, social security and withheld tax columns keep twelve monthly fields each.
  monthly_columns(d, {"I1_4", "I1_6", "I1_5"}, {});
  d.caps.send = RegisterSend{kPayersTable, "NOME", {{"I1_2", "NOME"}, {"I1_3", "CGCCPF"}}};
  // No take is given here. The payers list's own take (payers()) maps NOME and CGCCPF back to I1_2
  // and I1_3.
  d.caps.open_register = RegisterOpen{key::AltF(1), "payers", {}};
  d.caps.key_actions[key::Alt('+')] = "FORM_RENDIMENTO";
}

ListDescriptor list_income_holder(const CatalogueContext& ctx) {
  // Inside screen 1's frame: its title above, the totals' heading below.
  ListDescriptor d = base(1, "income_holder", working(2), {2, 1, 15, 77});
  // The holder's lines are the rows with I1_1 "J". The default below gives a new line that value,
  // so the line stays in the list.
  d.filter = "I1_1 = \"J\"";
  d.hint = kIncomeHint;
  // 28 is the count of columns income_columns(false) returns; the exit declaration's date column
  // comes after them.
  d.ult_pos = 28;
  d.columns = income_columns(false);
  if (ctx.exit_declaration) d.columns.push_back(col("Comun. Saida", "DT_LC", "@D"));
  d.defaults = {{"I1_1", std::string("J")}};
  d.defaults_cpf = true;
  income_keys(d);
  // Ins: a line before the current one; the freed line keeps its kind.
  d.caps.insert = InsertStyle::Before;
  d.keep_on_insert = {"I1_1", "I1_11"};
  return d;
}

ListDescriptor list_income_dependants(const CatalogueContext&) {
  // Same work area and window as the holder's list; only the filter on I1_1 and the columns
  // differ.
  ListDescriptor d = base(2, "income_dependants", working(2), {2, 1, 15, 77});
  d.filter = "I1_1 = \"D\"";
  d.hint = kIncomeHint;
  d.ult_pos = 28;
  // The dependant's CPF leads, then the same 28 columns with the dependant's checks: 29 in all,
  // while ult_pos stays 28.
  d.columns = {col("CPF Dependente", "I1_8", kCpfPicture, "CPF_DEPEN")};
  for (ColumnDef& c : income_columns(true)) d.columns.push_back(std::move(c));
  d.defaults = {{"I1_1", std::string("D")}};
  d.defaults_cpf = true;
  income_keys(d);
  d.caps.insert = InsertStyle::Before;
  d.keep_on_insert = {"I1_1", "I1_11"};
  return d;
}

// The matrix column kinds of the monthly individual-income details.
struct MonthlyKindRow {
  char kind;
  const char* name;
  const char* total;
};
constexpr MonthlyKindRow kMonthlyKinds[] = {
    {'F', "Nome da fonte pagadora", "Total R$ "}, {'E', "Nome fonte exterior", "Total R$  "},
    {'L', "Descrição da despesa", "Total R$ "},   {'P', "Nome da Previdência", "Total R$ "},
    {'I', "Nome do Recebedor", "Total R$  "},
};

// Used for kind 'P' by list_monthly_details and by list_monthly_total, converted through
// from_utf8.
const std::string kInssHint = "Digite só o valor do INSS. Os valores da pensão e dependentes vem da tela 4";

ListDescriptor list_monthly_details(const CatalogueContext& ctx) {
  // No kind means 'F'. A kind not in the table keeps the first row's captions, while the filter
  // and defaults still use the kind given.
  char kind = ctx.kind ? ctx.kind : 'F';
  const MonthlyKindRow* row = &kMonthlyKinds[0];
  for (const MonthlyKindRow& r : kMonthlyKinds)
    if (r.kind == kind) row = &r;
  // The 'P' and 'I' kinds get a window ending on row 16 instead of 21.
  bool short_window = kind == 'P' || kind == 'I';
  ListDescriptor d = base(17, "monthly_details", working(2), {8, 2, short_window ? 16 : 21, 55}, kOwn);
  // Example: kind 'P' for a dependant gives I1_1 = "P" .AND. I1_11 = "N" .AND. I1_8 = "<the CPF>".
  // For the holder it gives I1_1 = "P" .AND. I1_11 = "S".
  d.filter = std::string("I1_1 = \"") + kind + "\" .AND. I1_11 = \"" + (ctx.dependants ? "N" : "S") + "\"";
  if (ctx.dependants) d.filter += " .AND. I1_8 = \"" + ctx.dependant_cpf + "\"";
  if (kind == 'P') d.hint = from_utf8(kInssHint);
  d.start_column = 2;
  // The total has a narrower picture than kMoney. Enter on it opens its twelve months, I1_401 to
  // I1_412 by the prefix.
  ColumnDef total = col(row->total, "I1_4", "@Ez 9999,999.99");
  total.monthly = MonthlyKind::Fields;
  total.monthly_prefix = "I1_4";
  total.monthly_on_enter = true;
  d.columns = {col(from_utf8(row->name), "I1_2", "@s40"), total};
  // The defaults repeat each value the filter tests, so a new row satisfies the filter and stays
  // visible.
  d.defaults = {{"I1_1", std::string(1, kind)}, {"I1_11", std::string(ctx.dependants ? "N" : "S")}};
  if (ctx.dependants) d.defaults.push_back({"I1_8", ctx.dependant_cpf});
  d.defaults_cpf = true;
  return d;
}

ListDescriptor list_cash_book_month(const CatalogueContext& ctx) {
  // Receipts unless the kind is 'L' or 'D', so no kind, or 'F', gives the receipts.
  bool receipts = ctx.kind != 'L' && ctx.kind != 'D';
  ListDescriptor d = base(18, "cash_book_month", working(2), {5, 5, 18, 76}, kOwn);
  // Receipts are I1_1 "F" with TIPOCR "C"; expenses are I1_1 "L" with TIPOCR "D". The defaults
  // below set the same pair.
  d.filter = receipts ? "I1_1 = \"F\" .AND. TIPOCR = \"C\"" : "I1_1 = \"L\" .AND. TIPOCR = \"D\"";
  d.columns = {
      col("Data", "DT_LC", "@D"),
      col("Descrição "_cp.str() + (receipts ? "das receitas" : "das despesas"), "I1_2", "@S44"),
      col("Valor em R$==>", "I1_4", "@Ez 9999,999.99"),
      receipts ? col("CPF", "I1_3", "@S14", "CPF_CNPJ") : col("CPF ou CNPJ", "I1_3", "@S18", "CPF_CNPJ"),
  };
  d.defaults = {{"I1_1", std::string(receipts ? "F" : "L")}, {"TIPOCR", std::string(receipts ? "C" : "D")}};
  d.defaults_cpf = true;
  return d;
}

ListDescriptor list_monthly_total(const CatalogueContext& ctx) {
  // Kind 'I' lists the alimony totals. Any other kind lists the INSS totals (I1_1 "P") and shows
  // the INSS hint.
  bool alimony = ctx.kind == 'I';
  ListDescriptor d = base(24, "monthly_total", working(2), {8, 40, 14, 55}, kOwn);
  d.filter = alimony ? "I1_1 = \"I\"" : "I1_1 = \"P\"";
  if (!alimony) d.hint = from_utf8(kInssHint);
  ColumnDef total = col(alimony ? "Total Leao" : "Total INSS", "I1_4", "@Ez 999,999,999.99");
  total.monthly = MonthlyKind::Fields;
  total.monthly_prefix = "I1_4";
  total.monthly_on_enter = true;
  // A single column, the total, which opens its twelve months on Enter.
  d.columns = {total};
  return d;
}

ListDescriptor list_accumulated(const CatalogueContext& ctx) {
  // Same area and window as the income lists. The holder's rows (I1_11 "S") and the dependants'
  // rows ("N") share I1_1 "A".
  ListDescriptor d = base(20, ctx.dependants ? "accumulated_dependants" : "accumulated_holder", working(2),
                          {2, 1, 15, 77});
  d.filter = ctx.dependants ? "I1_1 = \"A\" .AND. I1_11 = \"N\"" : "I1_1 = \"A\" .AND. I1_11 = \"S\"";
  d.hint = kIncomeHint;
  if (ctx.dependants) d.columns.push_back(col("CPF Dependente", "I1_8", kCpfPicture, "CPF_DEPEN"));
  d.columns.push_back(col("Fonte pagadora", "I1_2", "@S40", "TOTAIS", 32));
  d.columns.push_back(col("Rendimentos", "I1_4", kMoney, "CALC_RAA"));
  // The "=>" marker sits on Previdência for dependants and on Imposto Fonte for the holder.
  d.columns.push_back(col(ctx.dependants ? "Previdência =>"_cp.str() : "Previdência"_cp.str(), "I1_6", kMoney,
                          "CALC_RAA"));
  d.columns.push_back(col(ctx.dependants ? "Imposto Fonte" : "Imposto Fonte =>", "I1_5", kMoney, "TOTAIS"));
  d.columns.push_back(col("CNPJ/CPF Fonte", "I1_3", "@S18", "CPF_CNPJ"));
  d.columns.push_back(col("Pensao Jud.", "I1_12", kMoney, "CALC_RAA"));
  d.columns.push_back(col("CPF Aliment.", "I1_22", kCpfPicture, "CPF_ALIMENT"));
  d.columns.push_back(col("Mes ", "I1_36", "99", "MES_RAA"));
  d.columns.push_back(col("AA/EF", "TIPOCR", "@!", "VERAA"));
  d.columns.push_back(col("Qtd. meses", "I1_21", "@Ez 999.9", "CALC_RAA_MESES"));
  d.columns.push_back(col("IR Devido", "I1_20", kMoney, "IR_CALCULADO"));
  // Taken from the count: 11 columns for the holder, 12 with the dependant's CPF.
  d.ult_pos = static_cast<int>(d.columns.size());
  d.defaults = {{"I1_1", std::string("A")}, {"I1_11", std::string(ctx.dependants ? "N" : "S")}};
  d.defaults_cpf = true;
  d.caps.key_actions[key::Alt('+')] = "FORM_RAA";
  return d;
}

ListDescriptor list_payments(const CatalogueContext&) {
  ListDescriptor d = base(4, "payments", working(6), {3, 0, 23, 79}, kOwn);
  d.hint = "Alt F4=Tela Aux. Crtl Enter= Envia p/ Tela Aux. Alt U Valores mensais";
  d.ult_pos = 8;
  // The code and number columns carry a `when` check (TEM_ALIMENT, CONF_DEP), as cost_lines'
  // computed columns do with GAN_CALCULADO.
  ColumnDef code = col("Cod", "I6_3", "@ 99", "TES_COD");
  code.when = "TEM_ALIMENT";
  ColumnDef number = col("Nro", "I6_6", "@99", "CONF_DEP");
  number.when = "CONF_DEP";
  // The total paid keeps twelve monthly fields, I6_401 to I6_412. For a line whose I6_3 is 50, the
  // monthly window also takes the employer's part.
  ColumnDef paid = col("Total Pago", "I6_4", "@Ez 9999,999.99", "LIM_PAGTO");
  paid.monthly = MonthlyKind::Fields;
  paid.monthly_prefix = "I6_4";
  paid.monthly_employer = "I6_3 = 50";  // domestic employee: GPS and the employer's part
  d.columns = {
      col("Nome do beneficiário"_cp.str(), "I6_1", "@S50", {}, 26),
      code,
      number,
      col(" CPF/CNPJ/NIT", "I6_2", "@S18", "CPF_NIT"),
      paid,
      col("N.Dedutível"_cp.str(), "I6_5", "@Ez 9999,999.99", "NAO_DEDUT"),
      col("CPF Empregado", "I6_7", kCpfPicture, "CPF"),
  };
  d.defaults_cpf = true;
  d.caps.send = payees_send();
  d.caps.open_register = payees_open();
  return d;
}

// A final-estate declaration checks the asset code with VEJA_IMOV, every other declaration with
// TES_COD. Both assets lists, upper and zoomed, use it.
std::string asset_code_check(const CatalogueContext& ctx) { return ctx.final_estate ? "VEJA_IMOV" : "TES_COD"; }

// kAssetsHint goes to the upper assets lists, kDebtsHint to debts_lower and kZoomHint to both
// zoomed lists.
const std::string kAssetsHint = "Alt F5=Tela Aux. Ctrl Enter=Envia p/Tela Aux. ALT F6=Aux Rend. Alt O=Organiza ";
const std::string kDebtsHint = "INS=Inclui DEL=Elimina TAB=Fim pag Alt Z ou X=Zoom";
const std::string kZoomHint = "INS=Inclui DEL=Elimina TAB=Volta Alt L=n linhas ";

// The register of asset and debt descriptions (AUXBENS): Ctrl-Enter sends
// the row's description and code, Alt-F5 opens the register over the list,
// whose Ctrl-Enter gives a new row with them after the row the cursor stood
// on (its line + 1). The rural debts keep no code: their item number goes
// to the register's code and comes back from it.
void asset_register(ListDescriptor& d, const std::string& description, const std::string& code,
                    const std::string& line) {
  // Sending copies the row's description and code fields into DESCRICAO and CODIGO. The take maps
  // them back, and `line` names the field after whose value the new row goes.
  d.caps.send = RegisterSend{kAssetDescTable, "DESCRICAO", {{description, "DESCRICAO"}, {code, "CODIGO"}}};
  d.caps.open_register =
      RegisterOpen{key::AltF(5), "asset_descriptions", RegisterTake{{{"DESCRICAO", description}, {"CODIGO", code}}, line}};
}

// The numbered lists (assets, debts, rural assets and debts): Ins puts a
// line after the current one, Alt-L n lines, Alt-R renumbers items or lines
// from the cursor's column.
void numbered_list_keys(ListDescriptor& d, const std::string& item) {
  // The column whose field is `item` becomes the item number even where the caller did not mark
  // it, as in the zoomed and rural lists.
  d.caps.insert = InsertStyle::After;
  d.caps.insert_lines = true;
  d.caps.renumber = true;
  for (ColumnDef& c : d.columns)
    if (c.field == item) c.item_number = true;
}

// The lists of the assets and debts screens (5, 22 and 23, the zoomed ones
// included): the row clipboard takes the description and the two values
// (Alt-Up) and pastes lines as descriptions (Alt-Down); Alt-J adds the
// Alt-M copy to a description; Alt-Z and Alt-X leave for the zoomed
// screens (or back). The assets lists open the investments list (Alt-F6).
void assets_screen_keys(ListDescriptor& d, const std::string& description, std::initializer_list<const char*> values,
                        bool assets) {
  // The description column gets all three clipboard roles; each value column only goes into the
  // copied row text.
  d.caps.row_clipboard = true;
  for (ColumnDef& c : d.columns) {
    if (c.field == description) c.row_text = c.paste_target = c.join_clip = true;
    for (const char* v : values)
      if (c.field == v) c.row_text = true;
  }
  d.caps.leave_keys.push_back(key::Alt('Z'));
  d.caps.leave_keys.push_back(key::Alt('X'));
  if (assets) d.caps.key_actions[key::AltF(6)] = "AUX_RENDIMENTO";
}

// Shared by screens 5 and 22: the code, name and window come from the caller, everything else is
// fixed.
ListDescriptor assets_upper(int code, std::string name, screen::Rect window, const CatalogueContext& ctx) {
  YearCaptions y = year_captions(ctx);
  ListDescriptor d = base(code, std::move(name), working(4), window);
  d.hint = kAssetsHint;
  d.ult_pos = 5;
  ColumnDef item = col("Item", "I7_1", "@Ez 999");
  item.item_number = true;
  ColumnDef line = col("Linha", "I7_0", "@Z 9999");
  line.line_number = true;
  // Only this list sorts by its line column.
  line.sort_key = "I7_0";
  d.columns = {
      item,
      with_popup(col("Discriminação, data aquisição ou venda "_cp.str(), "I7_2", "@S73", "DESC_POPUP", 39)),
      col(y.first, "I7_3", "@ez   999,999,999.99", "TOT_BENS"),
      col(y.assets_second, "I7_4", "@ez  999,999,999.99", "TOT_BENS"),
      col("Cod", "I7_5", "@EZ 99", asset_code_check(ctx)),
      col("Ext.", "I7_7", "@!", "TES_PAIS"),
      col("País"_cp.str(), "I7_8", "@s3", "TES_PAIS"),
      line,
      col("2012 Original", "I7_9", "@Ez 999,999,999.99"),
  };
  d.defaults_cpf = true;
  // I7_0 is also the line field the register's take places new rows after (asset_register below).
  d.recno_line_field = "I7_0";
  numbered_list_keys(d, "I7_1");
  assets_screen_keys(d, "I7_2", {"I7_3", "I7_4"}, true);
  // Unlike debts_lower, an edit here refreshes every row. declaration_list adds the same only to
  // list 23.
  d.caps.refresh_all_after_edit = true;
  asset_register(d, "I7_2", "I7_5", "I7_0");
  // Alt-U on either value opens an empty twelve-month window and keeps only the total.
  monthly_columns(d, {}, {"I7_3", "I7_4"});
  return d;
}

ListDescriptor debts_lower(int code, std::string name, screen::Rect window, const CatalogueContext& ctx) {
  YearCaptions y = year_captions(ctx);
  ListDescriptor d = base(code, std::move(name), working(5), window);
  d.hint = kDebtsHint;
  d.ult_pos = 5;
  ColumnDef item = col("Item", "I8_1", "@Ez 999");
  item.item_number = true;
  ColumnDef line = col("Linha", "I8_0", "@Z 9999");
  line.line_number = true;
  // Padded with blanks to 39 characters, the width the column is shown at.
  std::string heading = " Discriminação"_cp.str();
  heading.resize(39, ' ');
  d.columns = {
      item,
      with_popup(col(heading, "I8_2", "@S73", "DESC_POPUP", 39)),
      col(y.first, "I8_3", "@ez   999,999,999.99", "TOT_DIVIDAS"),
      col(y.debts_second, "I8_4", "@ez   999,999,999.99", "TOT_DIVIDAS"),
      col("Cod.", "I8_5", "@Z 99", "TES_COD"),
      line,
      col("2012 original", "I8_6", "@Ez 999,999,999.99"),
  };
  d.defaults_cpf = true;
  d.recno_line_field = "I8_0";
  numbered_list_keys(d, "I8_1");
  assets_screen_keys(d, "I8_2", {"I8_3", "I8_4"}, false);
  asset_register(d, "I8_2", "I8_5", "I8_0");
  monthly_columns(d, {}, {"I8_3", "I8_4"});
  return d;
}

ListDescriptor zoomed_assets(const CatalogueContext& ctx) {
  YearCaptions y = year_captions(ctx);
  ListDescriptor d = base(8, "assets_zoom", working(4), {2, 0, 24, 79});  // its heading above
  d.hint = kZoomHint;
  // The zoomed lists lead with the description. numbered_list_keys marks their item column.
  d.ult_pos = 1;
  ColumnDef line = col("Linha", "I7_0", "@Z 9999");
  line.line_number = true;
  d.columns = {
      with_popup(col("Discriminação, data da aquis. e venda "_cp.str(), "I7_2", "@S73", "DESC_POPUP")),
      col("Item", "I7_1", "@z 999"),
      col("Cod", "I7_5", "@ez 99", asset_code_check(ctx)),
      col(y.first, "I7_3", "@Ez 999,999,999.99", "TOT_BENS"),
      col(y.assets_second, "I7_4", "@Ez 999,999,999.99", "TOT_BENS"),
      col("Ext.", "I7_7", "@!", "TES_PAIS"),
      col("País"_cp.str(), "I7_8", "@S3", "TES_PAIS"),
      line,
      col("2012 Original", "I7_9", kMoney),
  };
  d.defaults_cpf = true;
  d.recno_line_field = "I7_0";
  numbered_list_keys(d, "I7_1");
  assets_screen_keys(d, "I7_2", {"I7_3", "I7_4"}, true);
  asset_register(d, "I7_2", "I7_5", "I7_0");
  monthly_columns(d, {}, {"I7_3", "I7_4"});
  return d;
}

ListDescriptor zoomed_debts(const CatalogueContext& ctx) {
  YearCaptions y = year_captions(ctx);
  // Same window as the zoomed assets; its own hint and debt fields (I8_).
  ListDescriptor d = base(9, "debts_zoom", working(5), {2, 0, 24, 79});
  d.hint = kZoomHint;
  d.ult_pos = 1;
  ColumnDef line = col("Linha", "I8_0", "@Z 9999");
  line.line_number = true;
  d.columns = {
      with_popup(col("Discriminação"_cp.str(), "I8_2", "@S73", "DESC_POPUP")),
      col("Item", "I8_1", "@z 999"),
      col("Cod.", "I8_5", "@ez 99", "TES_COD"),
      col(y.first, "I8_3", kMoney, "TOT_DIVIDAS"),
      col(y.debts_second, "I8_4", kMoney, "TOT_DIVIDAS"),
      line,
      col("2012 Original", "I8_6", kMoney),
  };
  d.defaults_cpf = true;
  d.recno_line_field = "I8_0";
  numbered_list_keys(d, "I8_1");
  assets_screen_keys(d, "I8_2", {"I8_3", "I8_4"}, false);
  asset_register(d, "I8_2", "I8_5", "I8_0");
  monthly_columns(d, {}, {"I8_3", "I8_4"});
  return d;
}

// Shared by the two registers, asset_descriptions and payers.
const std::string kRegisterHint = "Anote dados repetitivos - Crtl Enter - Transfere os dados";

ListDescriptor asset_descriptions(const CatalogueContext&) {
  // A register table in a box frame, not a working area. Lists 5, 6, 8, 9, 22, 23, 35 and 36 open
  // it through asset_register.
  ListDescriptor d = base(31, "asset_descriptions", kAssetDescTable, {3, 4, 14, 66}, kBoxFrame);
  d.hint = kRegisterHint;
  d.columns = {
      col("Descrição"_cp.str(), "DESCRICAO", "@S55"),
      col("Cod.", "CODIGO", "@Z 999"),
  };
  // Its own take names the assets fields. Each list that opens it passes, through asset_register,
  // a take with its own fields.
  d.caps.take = RegisterTake{{{"DESCRICAO", "I7_2"}, {"CODIGO", "I7_5"}}, "I7_0"};
  return d;
}

ListDescriptor payers(const CatalogueContext&) {
  ListDescriptor d = base(46, "payers", kPayersTable, {3, 2, 14, 77}, kBoxFrame);
  d.hint = kRegisterHint;
  d.columns = {
      col("Nome da fonte pagadora", "NOME", "@S50"),
      col("CPF/CNPJ", "CGCCPF", "@S18", "CPF_CNPJ"),
  };
  // No line field, unlike the asset register's take.
  d.caps.take = RegisterTake{{{"NOME", "I1_2"}, {"CGCCPF", "I1_3"}}, ""};
  return d;
}

ListDescriptor notes(const CatalogueContext& ctx) {
  ListDescriptor d = base(11, "notes", working(11), {1, 6, 16, 70}, kOwn);
  // notes_from 1: under the status form, without a frame. 2: the default window moved down to row
  // 2. Any other value keeps {1, 6, 16, 70} in its own frame.
  if (ctx.notes_from == 1) {
    // Under the status form, inside the notes screen's frame (rows 1-22,
    // columns 9-72).
    d.window = {7, 10, 21, 71};
    d.frame = 0;
  } else if (ctx.notes_from == 2) {
    d.window = {2, 6, 16, 70};
  }
  d.hint = "Anote informações. INS=Inclui ALT L inclui n linhas. Ctrl Enter vai p/ erro."_cp.str();
  ColumnDef text = col("           Notas e observações"_cp.str(), "OBSERV", "@s60");
  text.row_text = text.paste_target = true;  // Alt-Up copies a note, Alt-Down pastes lines as notes
  d.columns = {text};
  d.defaults_cpf = true;
  d.caps.insert = InsertStyle::Before;  // the notes are in the order written
  d.caps.insert_lines = true;
  d.caps.row_clipboard = true;
  // Lines pasted as notes get CODERR and PAGINA set to zero.
  d.paste_defaults = {{"CODERR", Decimal(0)}, {"PAGINA", Decimal(0)}};
  // Ctrl-Enter moves the open declaration to where a finding is corrected.
  d.caps.key_actions[key::kCtrlEnter] = "NOTA_TELA";
  return d;
}

ListDescriptor savings(const CatalogueContext&) {
  ListDescriptor d = base(13, "savings", working(14), {1, 3, 10, 75}, kBoxFrame);
  ColumnDef source = col("Fonte do Rendimento", "DESCRICAO", "@S26");
  // The source column's footing labels the totals row.
  source.footing = "Totais";
  d.columns = {
      source,
      col("Poupança"_cp.str(), "POUPANCA", "@Ez 999,999,999.99"),
      col("Aplicações"_cp.str(), "APLICACAO", "@Ez 999,999,999.99"),
      col("Prejuizo", "PREJU", "@Ez 999,999,999.99"),
  };
  // Under the rows, the three totals.
  for (std::size_t i = 1; i < d.columns.size(); ++i) d.columns[i].total_picture = "@Ez 99,999,999.99";
  d.defaults_cpf = true;
  return d;
}

ListDescriptor maintenance(const CatalogueContext&) {
  ListDescriptor d = base(15, "maintenance_expenses", working(10), {8, 10, 19, 73});
  // Alt-U on the monthly value opens an empty twelve-month window and keeps only the total.
  ColumnDef monthly = col("V.Mensal ", "VALODESP", "@EZ 999,999.99");
  monthly.monthly = MonthlyKind::Empty;
  d.columns = {
      col("Descricao bem", "DESCRITEM", "@s25"),
      col("Tipo", "DESCDESP", "@S25"),
      monthly,
  };
  d.defaults_cpf = true;
  // Alt-B: the expenses made again from the assets list.
  d.caps.key_actions[key::Alt('B')] = "BUSCA_DESP";
  return d;
}

ListDescriptor heirs_shares(const CatalogueContext&) {
  ListDescriptor d = base(21, "heirs_shares", working(20), {5, 9, 19, 60}, kOwn);
  d.frozen = 1;
  d.columns = {
      col("Nome Completo", "NOMEDEPEN", "@S41"),
      col("Perct.", "PERCENT", "@EZ 999.99"),
  };
  d.caps.append = false;
  return d;
}

ListDescriptor cash_book_entries(const CatalogueContext&) {
  ListDescriptor d = base(25, "cash_book_entries", working(13), {2, 3, 20, 75}, kOwn);
  d.columns = {
      col("Cod.", "CDCONTA", "@R 9.999"),
      col("Descrição"_cp.str(), "DESCONTA", "@S40", {}, 40),
      col("Valor ", "VALODESP", kMoney),
      col("Mês I"_cp.str(), "MESINI", "@Z 99"),
      col("Mês F"_cp.str(), "MESFIM", "@z 99"),
      col("CPF ou CPNJ", "NROCGCCPF", "@s18"),
      col("CPF depend", "CPFDEPEN", kCpfPicture),
      col("Lan.", "LANCADO", "@!"),
  };
  d.defaults_cpf = true;
  return d;
}

// The cost lines of a capital-gain sale (table 08), by the kind of asset in
// ctx.kind: '3' shares, '2' other assets, otherwise real estate. Whoever
// opens it narrows the rows to its sale (BEM_NRO) and gives new lines that
// number. The computed columns refuse editing (GAN_CALCULADO); an accepted
// value recomputes the sale (GAN_RECALCULA, and for shares GAN_OPER with the
// movement, GAN_ACAO with the kind of share and its name in LOTE);
// GAN_CUSTO_VENDA warns before a cost is typed on a sale line; Del
// (GAN_EXCLUI) deletes a line and recomputes the sale.
ListDescriptor cost_lines(const CatalogueContext& ctx) {
  ListDescriptor d = base(10, "gain_costs", working(8), {8, 1, 22, 78}, kOwn);
  d.filter = "RVAR_NRO = 0";
  d.defaults_cpf = true;
  d.caps.refresh_all_after_edit = true;  // a line changes the others' figures
  d.caps.remove_action = "GAN_EXCLUI";    // a line deleted recomputes the sale
  // A computed column: its `when` is GAN_CALCULADO, the check that refuses the edit.
  auto computed = [](std::string heading, std::string field, std::string picture) {
    ColumnDef c = col(std::move(heading), std::move(field), std::move(picture));
    c.when = "GAN_CALCULADO";
    return c;
  };
  constexpr const char* kCost = "@Ez 9,999,999.99";
  // Shares ('3'): nine columns, the first two computed, so `frozen` is 2. Elsewhere `frozen` is 6
  // for real estate, matching its six leading computed columns.
  if (ctx.kind == '3') {
    ColumnDef cost = col("Custo", "VALOR_CUST", kCost, "GAN_RECALCULA");
    // Its `when`, GAN_CUSTO_VENDA, warns before a cost is typed on a sale line; its validation
    // GAN_RECALCULA recomputes once the value is accepted.
    cost.when = "GAN_CUSTO_VENDA";
    d.frozen = 2;
    d.columns = {
        computed("Saldo", "SALDO_ACAO", "@Ez 9,999,999"),
        computed("Custo Médio"_cp.str(), "CM_PONDER", "@Ez 999,999.9999"),
        col("Data", "DATA_CUST", "@D", "GAN_RECALCULA"),
        col("Mov", "TIPO_OPER", "@Z 9", "GAN_OPER"),
        col("Esp", "TIPO_ACAO", "@Z 9", "GAN_ACAO"),
        col("Quantidade", "MOV_ACAO", "@Ez 9,999,999", "GAN_RECALCULA"),
        cost,
        computed("Espécie"_cp.str(), "LOTE", "@S17"),
        computed("Custo Acumulado", "CMED_COEF", "@Ez 99,999,999.99"),
    };
    d.ult_pos = 7;
    return d;
  }
  // Other assets ('2'): date, cost and the computed cost percentage, with ult_pos 2.
  if (ctx.kind == '2') {
    d.columns = {
        col("Data", "DATA_CUST", "@D", "GAN_RECALCULA"),
        col("Valor do Custo", "VALOR_CUST", kCost, "GAN_RECALCULA"),
        computed("% Custo", "PER_CUST", "@EZ 999.999999"),
    };
    d.ult_pos = 2;
    return d;
  }
  // Real estate is any kind but '3' and '2', none included. Six computed reduction columns come
  // first, then the date and the amount paid, then two more computed results.
  d.hint = "Após qualquer mudança - volte e recalcule todas linhas"_cp.str();
  d.frozen = 6;
  d.columns = {
      computed("%Red", "PER_RED", "@Z 999"),
      computed("FR1", "PER_RED1", "@EZ 9.9999"),
      computed("FR2", "PER_RED2", "@EZ 9.9999"),
      computed("%Custo", "PER_CUST", "@EZ 999.99"),
      computed("Redução"_cp.str(), "VALOR_REDU", kCost),
      computed("Ganho", "CUST_UNI", kCost),
      col("Data", "DATA_CUST", "@D", "GAN_RECALCULA"),
      col("Valor Pago", "VALOR_CUST", kCost, "GAN_RECALCULA"),
      computed("Redução FR1"_cp.str(), "RESUL_2", kCost),
      computed("Redução FR2"_cp.str(), "RESUL_3", kCost),
  };
  d.ult_pos = 8;
  return d;
}

ListDescriptor rural_properties(const CatalogueContext& ctx) {
  // Abroad (ATV_BRASIL "N") the window ends on row 19 and seven foreign-currency columns follow;
  // at home it ends on row 22 with the federal number and ITR. That makes 13 and 8 columns, and
  // ult_pos equals each count.
  ListDescriptor d = base(34, "rural_properties", working(16), {3, 0, ctx.abroad ? 19 : 22, 78});
  d.filter = ctx.abroad ? "ATV_BRASIL = \"N\"" : "ATV_BRASIL = \"S\"";
  d.hint = "<Esc> Tela inicial <Tab> Faturamento ";
  d.columns = {
      col("Cod", "I2R_07", "@z 99", "VAL_COD"),
      col("% Part", "I2R_04", "@EZ 999.99", "VAL_PART"),
      col("Cond", "I2R_05", "@z 9", "VAL_COD"),
      col("Nome do Imóvel"_cp.str(), "I2R_01", "@s54", {}, 18),
      col("Local do Imóvel"_cp.str(), "I2R_06", "@S35", {}, 18),
      col("Area (ha)", "I2R_02", "@ez 999,999.9"),
  };
  if (!ctx.abroad) {
    d.columns.push_back(col("Nro.R.Fed", "I2R_03", "@r 9999999.9"));
    d.columns.push_back(col("Valor ITR", "VALITR", "@Ez 999,999,999.99"));
    d.ult_pos = 8;
  } else {
    d.columns.push_back(col("País"_cp.str(), "CODPAIS", "@s3", "TES_PAIS"));
    d.columns.push_back(col("Rec.moeda País"_cp.str(), "RECEXT", "@Ez 999,999,999.99", "CALUCRO"));
    d.columns.push_back(col("Des.moeda País"_cp.str(), "DESEXT", "@Ez 999,999,999.99", "CALUCRO"));
    d.columns.push_back(col("Valor US$", "VALUSE", "@EZ 99,999.99", "CALUCRO"));
    d.columns.push_back(col("Resultado US$", "RESUS", "@Ez 999,999,999.99", "CALCULADO"));
    d.columns.push_back(col("Opc.20% em US$", "OPC20US", "@Ez 999,999,999.99", "CALCULADO"));
    d.columns.push_back(col("Opc.20% em R$ ", "OPC20RS", "@Ez 999,999,999.99", "CALCULADO"));
    d.ult_pos = 13;
  }
  // The default repeats the filter's value, so a new property stays in the list it was added to.
  d.defaults = {{"ATV_BRASIL", std::string(ctx.abroad ? "N" : "S")}};
  d.defaults_cpf = true;
  return d;
}

ListDescriptor rural_assets(const CatalogueContext& ctx) {
  // The fifth column is the country abroad and the situation at home; the filter and default split
  // by ATV_BRASIL as the properties do.
  ListDescriptor d = base(35, "rural_assets", working(17), {2, 1, 21, 79});
  d.filter = ctx.abroad ? "ATV_BRASIL = \"N\"" : "ATV_BRASIL = \"S\"";
  d.hint = "<Esc> Tela inicial <TAB>Dívidas |Alt F5=Tela auxiliar"_cp.str();
  d.ult_pos = 5;
  ColumnDef line = col("Linha", "I8R_0", "@EZ 9999");
  line.line_number = true;
  d.columns = {
      col("It.", "ITEM", "@EZ 999"),
      with_popup(col("Discriminação, Data de Aquisição e Venda   "_cp.str(), "I8R_1", "@S71", "DESC_POPUP", 53)),
      col("Cd", "CODIGO", "@EZ 99", "TES_COD"),
      col("Valor R$  ", "I8R_2", "@Ez 99,999,999.99"),
      ctx.abroad ? col("Pais", "I8R_3", "@S3", "TES_PAIS") : col("St", "I8R_4", "@Z 9", "TES_SIT"),
      line,
  };
  d.defaults = {{"ATV_BRASIL", std::string(ctx.abroad ? "N" : "S")}};
  d.defaults_cpf = true;
  d.recno_line_field = "I8R_0";
  numbered_list_keys(d, "ITEM");
  // Sending and taking go through I8R_1 and CODIGO, the new row following the line in I8R_0.
  asset_register(d, "I8R_1", "CODIGO", "I8R_0");
  return d;
}

ListDescriptor rural_debts(const CatalogueContext& ctx) {
  YearCaptions y = year_captions(ctx);
  ListDescriptor d = base(36, "rural_debts", working(18), {2, 0, 20, 78});
  d.filter = ctx.abroad ? "ATV_BRASIL = \"N\"" : "ATV_BRASIL = \"S\"";
  d.hint = "<Esc> Tela inicial <TAB>Local <SHIFT+TAB>Bens Alt F5=Tela Auxiliar";
  d.ult_pos = 4;
  ColumnDef line = col("Lin", "I9R_0", "@Z 9999");
  line.line_number = true;
  d.columns = {
      col("It.", "ITEM", "@EZ 99"),
      with_popup(col("DISCRIMINACAO              ", "I9R_1", "@S71", "DESC_POPUP", 42)),
      col(y.first, "I9R_2", "@Ez 999,999,999.99", "TOT_DIV_RURAL"),
      col(y.assets_second, "I9R_3", "@Ez 999,999,999.99", "TOT_DIV_RURAL"),
      line,
  };
  d.defaults = {{"ATV_BRASIL", std::string(ctx.abroad ? "N" : "S")}};
  d.defaults_cpf = true;
  d.recno_line_field = "I9R_0";
  numbered_list_keys(d, "ITEM");
  asset_register(d, "I9R_1", "ITEM", "I9R_0");
  return d;
}

ListDescriptor rural_cash_book(const CatalogueContext& ctx) {
  // Only 'D' gives expenses; any other kind, none included, gives the receipts (TIPOCR "C").
  bool expenses = ctx.kind == 'D';
  ListDescriptor d = base(38, "rural_cash_book", working(19), {5, 1, 18, 79}, kOwn);
  d.filter = expenses ? "TIPOCR = \"D\"" : "TIPOCR = \"C\"";
  d.hint = "Alt F2=Tela Auxiliar Alt O=Ordena Alt+ mais ordem (ALT 2 inicio ALT 3 fim do SubTotal)";
  ColumnDef date = col("Data", "DT_LC", "@D");
  // Sorted through DTOS, the yyyymmdd text, so the order is chronological.
  date.sort_key = "DTOS(DT_LC)";
  d.columns = {
      date,
      col("Descrição "_cp.str() + (expenses ? "da Despesa ou Custeio" : "do Rendimento"), "DESCR", "@S44"),
      col("Valor ", "VALOR", "@Ez 999,999,999.99"),
      col(expenses ? "N.Imo" : "Nro.Imov", "NROIMO", "@Z 99"),
  };
  if (expenses) d.columns.push_back(col("ITR", "TEMITR", "@!"));
  // 5 and 4 are the column counts of each side, the ITR column being the expenses' fifth.
  d.ult_pos = expenses ? 5 : 4;
  d.defaults = {{"TIPOCR", std::string(expenses ? "D" : "C")},
                {"ATV_BRASIL", std::string(ctx.abroad ? "N" : "S")}};
  d.defaults_cpf = true;
  return d;
}

}  // namespace

// The final estate is tested first, so a context that is both final estate and exit gets the
// sharing captions. Neither gives the 2012 and 2013 year ends.
YearCaptions year_captions(const CatalogueContext& ctx) {
  if (ctx.final_estate) return {" Data Partilha", " Val. Transf. ", " Data Partilha"};
  if (ctx.exit_declaration) return {"Em 31/12/2012", "Dt.Não Resid."_cp.str(), "Dt.Não Resid."_cp.str()};
  return {"Em 31/12/2012", "Em 31/12/2013", "Em 31/12/2013"};
}

// Code 3 for every people list: same work area, own frame, hint and delete action. The subscreen
// picks heirs (45), alimony receivers (42) or, for any other value, the dependants.
ListDescriptor people_list(int subscreen, const CatalogueContext& ctx) {
  ListDescriptor d;
  d.code = 3;
  d.area = working(3);
  d.frame = kOwn;
  d.hint = "Tab=Pagamentos efetuados";
  d.defaults_cpf = true;
  // A person is numbered (NRODEPEN) as the row is created; the delete takes
  // the person's data and payments with it and numbers the rest again.
  d.caps.remove_action = "EXCLUI_PESSOA";
  if (subscreen == 45) {
    d.name = "heirs";
    // Heirs are the persons coded above 99. A new heir gets 100, inside the filter.
    d.filter = "CODIDEPEN > 99";
    d.window = {5, 9, 20, 70};
    d.columns = {
        col("Nome Completo do Herdeiro", "NOMEDEPEN", "@S41", "NUMERA_PESSOA"),
        col("CPF/CNPJ", "CPFHERDE", "@s18", "CPF_CNPJ"),
    };
    d.ult_pos = 2;
    d.defaults = {{"CODIDEPEN", Decimal(100)}};
    return d;
  }
  bool alimony = subscreen == 42;
  d.name = alimony ? "alimony_receivers" : "dependants";
  // Alimony receivers are codes 98 and 99, and a new one gets 99. Dependants are codes below 98
  // and get no code default.
  d.filter = alimony ? "CODIDEPEN >= 98 .AND. CODIDEPEN <= 99" : "CODIDEPEN < 98";
  if (alimony) d.defaults = {{"CODIDEPEN", Decimal(99)}};
  d.window = {5, 0, 20, 79};
  d.frozen = 1;
  // NRODEPEN is the item-number column, the numbering EXCLUI_PESSOA redoes after a delete.
  ColumnDef number = col(alimony ? "Nro" : "N.", "NRODEPEN", "@ez 99");
  number.item_number = true;
  d.columns = {
      number,
      col(alimony ? "Nome Completo do Alimentando" : "Nome Completo do Dependente", "NOMEDEPEN",
          alimony ? "@S41" : "@S43", "NUMERA_PESSOA"),
      col("Cód"_cp.str(), "CODIDEPEN", "@EZ 99", "TES_COD"),
      col("Nascim.", "DATADEPEN", "@d", "TES_MES"),
      col("CPF", "CPFDEPEN", kCpfPicture, "CPF"),
  };
  d.ult_pos = 5;
  // Only the dependants of an exit declaration get the "Sai" column, raising ult_pos to 6.
  if (ctx.exit_declaration && !alimony) {
    d.columns.push_back(col("Sai", "SAIUJUNT", "@!"));
    d.ult_pos = 6;
  }
  return d;
}

// Maps a list code to its descriptor. Codes with no case, such as 7, 12 or 14, get an empty
// ListDescriptor.
ListDescriptor declaration_list(int code, const CatalogueContext& ctx) {
  switch (code) {
    case 1: return list_income_holder(ctx);
    case 2: return list_income_dependants(ctx);
    // Subscreen 41 reaches people_list's last branch, so code 3 is the dependants.
    case 3: return people_list(41, ctx);
    case 4: return list_payments(ctx);
    // Each under its heading on the page.
    // Screen 5: seven assets and four debts, each list closed by its totals
    // lines (rows 11-12 and 20-21).
    case 5: return assets_upper(5, "assets", {2, 0, 10, 79}, ctx);
    case 6: return debts_lower(6, "debts", {14, 0, 19, 79}, ctx);
    case 8: return zoomed_assets(ctx);
    case 9: return zoomed_debts(ctx);
    case 10: return cost_lines(ctx);
    case 11: return notes(ctx);
    case 13: return savings(ctx);
    case 15: return maintenance(ctx);
    case 17: return list_monthly_details(ctx);
    case 18: return list_cash_book_month(ctx);
    case 20: return list_accumulated(ctx);
    case 21: return heirs_shares(ctx);
    // Screen 23: one list of 16 rows, its totals line on row 22 below.
    case 22: return assets_upper(22, "assets_full", {2, 0, 19, 79}, ctx);
    // The same debts list as screen 6, but every row is refreshed after an edit.
    case 23: {
      ListDescriptor d = debts_lower(23, "debts_full", {2, 0, 19, 79}, ctx);
      d.caps.refresh_all_after_edit = true;  // its checks change other rows
      return d;
    }
    case 24: return list_monthly_total(ctx);
    case 25: return cash_book_entries(ctx);
    case 30: return payees_list(ctx.rural);
    case 31: return asset_descriptions(ctx);
    case 34: return rural_properties(ctx);
    case 35: return rural_assets(ctx);
    case 36: return rural_debts(ctx);
    case 38: return rural_cash_book(ctx);
    case 46: return payers(ctx);
    default: return {};
  }
}

}  // namespace tx::items
