#pragma once
// The CNAB 400 return of the banks that number titles by convênio: a header,
// and a detail of convênios of up to six digits or of seven, whose occurrence,
// settlement and reason steps are shared; each bank cuts its nosso número.

#include "boleto/layout/Retorno.h"

namespace qk::boleto::layout {

// The whole reader of a seven-digit convênio: nosso número at 71-80.
const RetornoLayout& RetornoConvenio7();
// The six-digit one's records; each bank cuts its nosso número in its own step.
const Record<RetornoHeader>& HeaderConvenio400();
const Record<RetornoDetalhe>& DetalheConvenio6();
const Record<RetornoDetalhe>& DetalheConvenio7();

// The occurrence, its settlement code and text, and the reason of codes 2 to 10
// (and, where `motivosDe85`, of 85 and above). The short reader refuses a reason
// that is not a number; the seven-digit one reads it as 0.
void OcorrenciaConvenio(TQkBancoClass& banco, RetornoDetalhe& d, bool sete, bool motivosDe85);

// Checks agency and account; with LeCedenteRetorno takes the beneficiary,
// its code and convênio from 41-46 (six digits) or 150-156 (seven).
void CedenteConvenio6(TQkBancoClass& banco, const RetornoHeader& h, std::string_view linha2, TQkCedente& novo);
void CedenteConvenio7(TQkBancoClass& banco, const RetornoHeader& h, std::string_view linha2, TQkCedente& novo);

} // namespace qk::boleto::layout
