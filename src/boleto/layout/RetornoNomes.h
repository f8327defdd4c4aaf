#pragma once
// The short names a bank's return reader writes its rows and steps with. A
// reader takes them whole (`using namespace layout::nomes_retorno;`) instead of
// declaring each: the aliases name the engine's own types, so two readers
// batched together declare nothing twice.

#include "boleto/Occurrence.h"
#include "boleto/layout/Retorno.h"

namespace qk::boleto::layout::nomes_retorno {

using K = ::qk::boleto::OccurrenceKind;
using ::qk::boleto::layout::Kind;
using ::qk::boleto::layout::RetornoDetalhe;
using ::qk::boleto::layout::RetornoField;
using ::qk::boleto::layout::RetornoHeader;
// A header row and a detail row.
using HF = ::qk::boleto::layout::Field<RetornoHeader>;
using DF = ::qk::boleto::layout::Field<RetornoDetalhe>;
namespace detail = ::qk::boleto::layout::detail;

} // namespace qk::boleto::layout::nomes_retorno
