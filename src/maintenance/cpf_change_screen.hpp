// MUDA_CPF: "Mudar CPF" of the main menu. Asks the taxpayer's CPF and the
// new one (each checked by `check`, which returns the refusal's lines or
// nothing), changes it through the declaration store
// (declaration_housekeeping.hpp) and says "Pronto. CPF Trocado!" or why
// not; asks again until Esc. `changed(old, new)` hears of each change (the
// caller's remembered last CPF follows it).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "maintenance/removal_screen.hpp"

namespace tx::maintenance {

using CpfCheck = std::function<std::vector<std::string>(std::string_view cpf)>;

void MUDA_CPF(ScreenContext& c, const CpfCheck& check,
              const std::function<void(const std::string&, const std::string&)>& changed = {});
// One CPF asked in a one-field box and checked; "" after Esc.
std::string ask_cpf(ScreenContext& c, std::string_view question, const CpfCheck& check);

}  // namespace tx::maintenance
