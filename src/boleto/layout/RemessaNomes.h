#pragma once
// The short names a bank's remittance writer declares its rows with. A writer
// takes them whole (`using namespace layout::nomes_remessa;`) instead of
// declaring each, as the return readers take theirs.

#include "boleto/Occurrence.h"
#include "boleto/layout/Remessa.h"

namespace qk::boleto::layout::nomes_remessa {

using K = ::qk::boleto::OccurrenceKind;
using ::qk::boleto::layout::Kind;
using ::qk::boleto::layout::Propria;
using ::qk::boleto::layout::Remessa;
using ::qk::boleto::layout::RemessaField;
using ::qk::boleto::layout::RemessaRecord;

} // namespace qk::boleto::layout::nomes_remessa
