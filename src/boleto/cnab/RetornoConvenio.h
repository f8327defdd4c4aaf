#pragma once
// The returns of the banks that number titles by convênio. CNAB 400: a header,
// and a detail of convênios of up to six digits or of seven, whose occurrence,
// settlement and reason steps are shared; CNAB 240: a header and segment T.
// Each bank cuts its nosso número.

#include "boleto/layout/Retorno.h"

namespace qk::boleto::layout {

// The whole readers of a convênio of up to six digits (nosso número at 63-73)
// and of seven (at 71-80), and their detail steps, for a bank that checks more first.
const RetornoLayout& RetornoConvenio6();
const RetornoLayout& RetornoConvenio7();
void PassoConvenio6(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha);
void PassoConvenio7(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha);
// The six-digit one's records; each bank cuts its nosso número in its own step.
const Record<RetornoHeader>& HeaderConvenio400();
const Record<RetornoDetalhe>& DetalheConvenio6();
const Record<RetornoDetalhe>& DetalheConvenio7();

// The occurrence, its settlement code and text, and the reason of codes 2 to 10
// (and, where `motivosDe85`, of 85 and above). The short reader refuses a reason
// that is not a number; the seven-digit one reads it as 0.
void OcorrenciaConvenio(TQkBancoClass& banco, RetornoDetalhe& d, bool sete, bool motivosDe85);

// CNAB 240: the file header (convênio at 33-52) and segment T, read the same by each.
const Record<RetornoHeader>& HeaderConvenio240();
const Record<RetornoDetalhe>& SegmentoTConvenio240();
// A convênio without its leading zeros and blanks; one of zeros keeps one "0".
std::string ConvenioSemZeros(std::string_view convenio);
// The convênio a return's header gives, blanks around it aside: digits (or nothing), else refused
// naming line 1, since it becomes the beneficiary's for every later boleto.
std::string ConvenioLido(std::string_view campo);

// The beneficiary a CNAB 240 header gives, with the document and convênio the bank cuts from it.
void CopiaCedente240(const RetornoHeader& h, const std::string& documento, std::string_view convenio, TQkCedente& novo);
// The same as the header rows read it, for a bank whose beneficiary is its
// account: no agency digit, the code the account and its digit, the kind of
// inscription the one the caller read from the file.
void CopiaCedenteConta240(const RetornoHeader& h, bool pessoa, const std::string& documento, TQkCedente& novo);

// Checks agency and account; with LeCedenteRetorno takes the beneficiary,
// its code and convênio from 41-46 (six digits) or 150-156 (seven).
void CedenteConvenio6(TQkBancoClass& banco, const RetornoHeader& h, std::string_view linha2, TQkCedente& novo);
void CedenteConvenio7(TQkBancoClass& banco, const RetornoHeader& h, std::string_view linha2, TQkCedente& novo);

} // namespace qk::boleto::layout
